// Sprites and the meshes they are made on.
#include "engine/system/pictures/sprites.h"

#include "engine/system/basics/missing_files.h"
#include "engine/system/formats/file_bytes.h"
#include "platform/game_path.h"

// For example, priority 0 (never set) or 3 both give Middle.
TLayer LayerOfPriority(int priority) {
    if (priority == 2) return TLayer::Back;
    if (priority == 1) return TLayer::Front;
    return TLayer::Middle;
}

int TSprites::Create(std::string_view mesh) {
    TSprite sprite;
    // The new sprite keeps shown = false, so it is hidden until it is shown.
    sprite.size = MeshSize(mesh);
    return sprites.Add(std::move(sprite));
}

TMeshBounds TSprites::MeshSize(std::string_view mesh) {
    std::string path = ResolveGamePath(mesh);
    auto found = meshes.find(path);
    // Mesh sizes are cached by resolved path, so names resolving to one file share one read.
    if (found != meshes.end()) return found->second;

    std::string error = "no such file";
    std::optional<TMeshBounds> bounds;
    if (auto bytes = ReadFileBytes(path)) {
        bounds = ReadMeshBounds(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                                error);
    }
    // A failed read is cached with the default bounds, so it is reported only once per path.
    if (!bounds) {
        ReportUnreadableFile("mesh", path, error);
        bounds = DefaultMeshBounds;
    }
    meshes.emplace(path, *bounds);
    return *bounds;
}
