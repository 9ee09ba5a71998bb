// The sprites of the scene: a picture on the mesh's quad, placed in world units.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/system/basics/handle_table.h"
#include "engine/system/formats/mesh_reader.h"
#include "engine/system/pictures/texture_cache.h"

// Draw layers, back to front. Texts and particles are drawn between Middle and Front.
enum class TLayer { Back, Middle, Front };

// Priority 2 is the back, 1 the front; a sprite whose priority was never set (or set to any
// other value) is in the middle.
TLayer LayerOfPriority(int priority);

struct TSprite {
    TMeshBounds size = DefaultMeshBounds;  // world units at scale (1, 1)
    std::shared_ptr<TPicture> picture;     // none: nothing is drawn
    float scaleX = 1, scaleY = 1;
    float x = 0, y = 0;
    float degrees = 0;  // counter-clockwise
    TLayer layer = TLayer::Middle;
    bool shown = false;
};

class TSprites {
public:
    // A hidden sprite on the mesh file named as the game names it. A mesh that cannot be read
    // is reported once and replaced by the game's 1.6 x 1.6 quad.
    int Create(std::string_view mesh);
    TSprite* Find(int sprite) { return sprites.Find(sprite); }
    void Destroy(int sprite) { sprites.Remove(sprite); }
    // Every sprite goes; handles given out before stay unused.
    void Clear() { sprites.Clear(); }

    const THandleTable<TSprite>& All() const { return sprites; }

private:
    TMeshBounds MeshSize(std::string_view mesh);

    THandleTable<TSprite> sprites;
    std::unordered_map<std::string, TMeshBounds> meshes;  // by resolved path
};
