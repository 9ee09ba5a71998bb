// Reader of the sprite mesh, a DirectX text mesh: the engine needs only the bounding box of
// its vertices, which is a sprite's size at scale (1, 1).
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct TMeshBounds {
    float width = 0;
    float height = 0;
};

// The extent in x and y of the first Mesh's vertices, or nothing with error saying why.
std::optional<TMeshBounds> ReadMeshBounds(std::string_view text, std::string& error);

// The size the engine uses when the mesh cannot be read: the game's quad of 1.6 x 1.6.
inline constexpr TMeshBounds DefaultMeshBounds{1.6f, 1.6f};
