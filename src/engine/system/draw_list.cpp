// Recording, fingerprinting, comparing and replaying a frame's drawing.
#include "engine/system/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// FNV-1a over the bytes of plain values.
class THash {
public:
    // Hashes the raw object bytes, so T must have no padding bytes with varying contents.
    // Otherwise equal values could hash differently.
    template <typename T>
    void Add(const T& value) {
        AddBytes(&value, sizeof(T));
    }
    void AddBytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        // Each byte is XORed into the state, which is then multiplied by the 64-bit FNV prime,
        // wrapping modulo 2^64.
        for (size_t i = 0; i < size; ++i) state = (state ^ bytes[i]) * 0x100000001b3ULL;
    }
    uint64_t Value() const { return state; }

private:
    // Every hash starts from the 64-bit FNV offset basis.
    uint64_t state = 0xcbf29ce484222325ULL;
};

// A texture's state that changes how it draws; the texture itself by its serial.
void AddTextureState(THash& hash, SDL_Texture* texture, uint64_t serial) {
    // The serial is hashed, not the pointer, so two commands match only when the caller gave them
    // the same serial.
    hash.Add(serial);
    if (!texture) return;
    // Scale and blend modes are hashed because changing either changes the drawn pixels without
    // changing the command.
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(texture, &scale);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(texture, &blend);
    hash.Add(scale);
    hash.Add(blend);
}

// Renderers may touch a pixel beyond the exact edge (filtering, rounding): bounds keep this
// much room.
constexpr int Margin = 2;

// Rounds outward to whole pixels and widens by Margin on each side. Example: left 10.4 and right
// 20.2 give x 8 and width 15, covering 8 to 23.
SDL_Rect Around(float left, float top, float right, float bottom) {
    const int x0 = static_cast<int>(std::floor(left)) - Margin,
              y0 = static_cast<int>(std::floor(top)) - Margin;
    const int x1 = static_cast<int>(std::ceil(right)) + Margin,
              y1 = static_cast<int>(std::ceil(bottom)) + Margin;
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that only touch do not count. SDL also reports no overlap when either rectangle is
// empty, so commands with zero bounds never match.
bool Overlap(const SDL_Rect& a, const SDL_Rect& b) { return SDL_HasIntersection(&a, &b) == SDL_TRUE; }

// True when inner lies wholly inside outer; edges may coincide.
bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both;
    SDL_UnionRect(&a, &b, &both);
    return both;
}

// Computed in 64 bits so that adding two large areas cannot overflow int.
int64_t Area(const SDL_Rect& rect) { return static_cast<int64_t>(rect.w) * rect.h; }

// Joins two areas wherever one rectangle around both is no larger than the two: the old and
// new places of a moving egg, a straight row of eggs. Eggs along a bend stay apart, or the
// rectangle around a winding chain would cover most of the field. Areas may overlap: each is
// redrawn whole, so a pixel in two of them comes out the same from either.
void JoinWhereCheaper(std::vector<SDL_Rect>& areas) {
    // Repeats whole passes until a pass makes no join.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < areas.size(); ++i) {
            for (size_t j = i + 1; j < areas.size(); ++j) {
                const SDL_Rect both = Union(areas[i], areas[j]);
                // Example: two 10x10 areas at (0,0) and (10,0) have a 20x10 union of 200, equal to
                // 100+100, so they join. At (0,0) and (10,10) the union is 20x20 = 400, more than
                // 200, so they stay apart.
                if (Area(both) > Area(areas[i]) + Area(areas[j])) continue;
                areas[i] = both;
                // Moves the last area into slot j, which is fine because the order of areas does
                // not matter.
                areas[j] = areas.back();
                areas.pop_back();
                joined = true;
                // After ++j the scan resumes at i+1, so every remaining area is checked again
                // against the grown one.
                j = i;  // the grown area may now join ones already passed
            }
        }
    }
}

}  // namespace

// Starts a new frame. It keeps the placement and output size that Signature and ChangedAreas
// compare, and drops every command and all vertex data.
void TDrawList::Begin(const TFieldPlacement& placement, int width, int height) {
    field = placement;
    // The field in pixels: left and top are truncated and the size is rounded. This rectangle
    // clips both the replays and the command bounds.
    fieldRect = {static_cast<int>(field.left), static_cast<int>(field.top),
                 static_cast<int>(std::lround(field.Width())), static_cast<int>(std::lround(field.Height()))};
    outputWidth = width;
    outputHeight = height;
    commands.clear();
    vertices.clear();
    indices.clear();
}

// Fills in the command's fingerprint (texture state plus what and where it draws), its bounds
// clipped to the field, and whether it is scaled. It reads geometry from the shared arrays, so the
// command's vertices and indices must already be appended.
void TDrawList::Finish(TCommand& command) {
    THash hash;
    AddTextureState(hash, command.texture, command.serial);
    hash.Add(command.geometry);
    SDL_Rect bounds{0, 0, 0, 0};
    if (command.geometry) {
        // The raw vertex and index bytes are hashed, so any change of position, colour or texture
        // coordinate changes the fingerprint.
        hash.AddBytes(vertices.data() + command.firstVertex, command.vertexCount * sizeof(SDL_Vertex));
        hash.AddBytes(indices.data() + command.firstIndex, command.indexCount * sizeof(int));
        // These sentinels are replaced by any real position. With no vertices, the bounds stay
        // empty.
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for (size_t i = command.firstVertex; i < command.firstVertex + command.vertexCount; ++i) {
            left = std::min(left, vertices[i].position.x);
            right = std::max(right, vertices[i].position.x);
            top = std::min(top, vertices[i].position.y);
            bottom = std::max(bottom, vertices[i].position.y);
        }
        if (command.vertexCount) bounds = Around(left, top, right, bottom);
    } else {
        // For a copy, the source, target, angle and flip together decide the drawn pixels.
        hash.Add(command.source);
        hash.Add(command.target);
        hash.Add(command.degrees);
        hash.Add(command.flip);
        const SDL_FRect& target = command.target;
        if (command.degrees == 0) {
            bounds = Around(target.x, target.y, target.x + target.w, target.y + target.h);
        } else {
            // The turned rectangle's corners around its centre.
            const double turn = command.degrees * 3.14159265358979 / 180.0;
            // The box around a w x h rectangle turned by angle a is w|cos a| + h|sin a| wide and
            // w|sin a| + h|cos a| high. Example: 40x20 turned 90 degrees gives 20x40. The centre
            // is used because Draw passes no centre, so SDL turns the copy about its middle.
            const float c = static_cast<float>(std::fabs(std::cos(turn))),
                        s = static_cast<float>(std::fabs(std::sin(turn)));
            const float halfWidth = (target.w * c + target.h * s) / 2,
                        halfHeight = (target.w * s + target.h * c) / 2;
            const float centreX = target.x + target.w / 2, centreY = target.y + target.h / 2;
            bounds =
                Around(centreX - halfWidth, centreY - halfHeight, centreX + halfWidth, centreY + halfHeight);
        }
    }
    command.fingerprint = hash.Value();
    // Bounds outside the field become empty, so such a command never overlaps an area and never
    // adds one.
    if (!SDL_IntersectRect(&bounds, &fieldRect, &command.bounds)) command.bounds = {0, 0, 0, 0};
    // Only unturned copies whose target size differs from the source size in whole pixels count as
    // stretched. A 32x32 source drawn at 64x64 is stretched; a target 32.7 wide over a 32-wide
    // source is not.
    command.stretched = !command.geometry && command.degrees == 0 &&
                        (static_cast<int>(command.target.w) != command.source.w ||
                         static_cast<int>(command.target.h) != command.source.h);
}

void TDrawList::Copy(SDL_Texture* texture, uint64_t serial, const SDL_Rect& source, const SDL_FRect& target,
                     double degrees, SDL_RendererFlip flip) {
    // The geometry fields stay zero for a plain copy. Finish fills in the fingerprint, bounds and
    // stretched flag.
    TCommand command{texture, serial, false, source, target, degrees, flip, 0, 0, 0, 0, 0, {}, false};
    Finish(command);
    commands.push_back(command);
}

void TDrawList::Geometry(SDL_Texture* texture, uint64_t serial, const std::vector<SDL_Vertex>& newVertices,
                         const std::vector<int>& newIndices) {
    // A command without indices draws nothing and is not recorded.
    if (newIndices.empty()) return;
    // firstVertex and firstIndex take the array sizes before the insert below, which is where this
    // command's data will start.
    TCommand command{texture,
                     serial,
                     true,
                     {},
                     {},
                     0,
                     SDL_FLIP_NONE,
                     vertices.size(),
                     newVertices.size(),
                     indices.size(),
                     newIndices.size(),
                     0,
                     {},
                     false};
    vertices.insert(vertices.end(), newVertices.begin(), newVertices.end());
    indices.insert(indices.end(), newIndices.begin(), newIndices.end());
    Finish(command);
    commands.push_back(command);
}

// Equal signatures mean the same placement, the same output size, and the same command
// fingerprints in the same order.
uint64_t TDrawList::Signature() const {
    THash hash;
    hash.Add(field.left);
    hash.Add(field.top);
    hash.Add(field.scale);
    hash.Add(outputWidth);
    hash.Add(outputHeight);
    for (const TCommand& command : commands) hash.Add(command.fingerprint);
    return hash.Value();
}

// Draws one command from the shared arrays, within whatever clip rectangle the caller set.
void TDrawList::Draw(SDL_Renderer* renderer, const TCommand& command) const {
    if (command.geometry) {
        SDL_RenderGeometry(renderer, command.texture, vertices.data() + command.firstVertex,
                           static_cast<int>(command.vertexCount), indices.data() + command.firstIndex,
                           static_cast<int>(command.indexCount));
    } else {
        SDL_RenderCopyExF(renderer, command.texture, &command.source, &command.target, command.degrees,
                          nullptr, command.flip);
    }
}

void TDrawList::Replay(SDL_Renderer* renderer) const {
    // The clip is removed before clearing so the bars outside the field turn black too.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // Pictures that reach past the field's edge (the conveyor does) must not show on the bars.
    SDL_RenderSetClipRect(renderer, &fieldRect);
    for (const TCommand& command : commands) Draw(renderer, command);
}

void TDrawList::Replay(SDL_Renderer* renderer, const SDL_Rect& area) const {
    SDL_Rect clip;
    // An area wholly outside the field draws nothing.
    if (!SDL_IntersectRect(&area, &fieldRect, &clip)) return;
    SDL_RenderSetClipRect(renderer, &clip);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    // Only the clipped area is painted black, instead of clearing the whole output.
    SDL_RenderFillRect(renderer, &clip);
    for (const TCommand& command : commands) {
        // Commands whose bounds miss the area are skipped. The clip rectangle cuts off those that
        // reach past it.
        if (Overlap(command.bounds, clip)) Draw(renderer, command);
    }
}

// Returns output rectangles to redraw, compared with before. The result is empty when every
// fingerprint matches in the same order.
std::vector<SDL_Rect> TDrawList::ChangedAreas(const TDrawList& before) const {
    std::vector<SDL_Rect> areas;
    // Any change of output size or field rectangle redraws the whole output.
    if (before.outputWidth != outputWidth || before.outputHeight != outputHeight ||
        std::memcmp(&before.fieldRect, &fieldRect, sizeof fieldRect) != 0) {
        areas.push_back({0, 0, outputWidth, outputHeight});
        return areas;
    }
    const std::vector<TCommand>& old = before.commands;
    size_t same = 0;  // commands alike at the start
    while (same < old.size() && same < commands.size() && old[same].fingerprint == commands[same].fingerprint)
        ++same;
    size_t sameAtEnd = 0;
    // The end run is counted only within what the start run left, so no command is claimed twice.
    // Example: old A B C against new A C gives same 1 and sameAtEnd 1, leaving B as the old middle
    // and nothing as the new middle.
    while (sameAtEnd < old.size() - same && sameAtEnd < commands.size() - same &&
           old[old.size() - 1 - sameAtEnd].fingerprint ==
               commands[commands.size() - 1 - sameAtEnd].fingerprint)
        ++sameAtEnd;
    const size_t oldEnd = old.size() - sameAtEnd, newEnd = commands.size() - sameAtEnd;
    const auto add = [&areas](const SDL_Rect& rect) {
        if (rect.w > 0 && rect.h > 0) areas.push_back(rect);
    };
    // When the middles have equal lengths, commands are paired by index. Only pairs whose
    // fingerprints differ add their old and new bounds.
    if (oldEnd - same == newEnd - same) {
        // The same commands in the same order but for some that changed in place.
        for (size_t i = same; i < newEnd; ++i) {
            if (old[i].fingerprint == commands[i].fingerprint) continue;
            add(old[i].bounds);
            add(commands[i].bounds);
        }
    } else {
        // When the lengths differ (as in the A B C example), every command in either middle adds
        // its bounds.
        for (size_t i = same; i < oldEnd; ++i) add(old[i].bounds);
        for (size_t i = same; i < newEnd; ++i) add(commands[i].bounds);
    }
    JoinWhereCheaper(areas);
    bool grown = false;
    for (SDL_Rect& area : areas) {
        for (bool growing = true; growing;) {
            growing = false;
            for (const TCommand& command : commands) {
                // A stretched copy that only partly enters an area is taken in whole, so it is
                // never redrawn in part. Each time an area grows it may reach further stretched
                // copies, which is why the loop repeats.
                if (command.stretched && Overlap(command.bounds, area) && !Contains(area, command.bounds)) {
                    area = Union(area, command.bounds);
                    growing = grown = true;
                }
            }
        }
    }
    // Grown areas may now be cheaper joined, so the join runs again.
    if (grown) JoinWhereCheaper(areas);
    return areas;
}

// Replaces each stretched copy covering at least smallestArea target pixels with a 1:1 copy of a
// texture that exactCopy makes at the target size. When exactCopy returns null, the command stays
// stretched.
void TDrawList::UseExactCopies(int smallestArea, const TExactCopyMaker& exactCopy) {
    for (TCommand& command : commands) {
        // The target size is truncated to whole pixels, as in Finish's stretched test.
        const int width = static_cast<int>(command.target.w), height = static_cast<int>(command.target.h);
        if (!command.stretched || width * height < smallestArea) continue;
        SDL_Texture* copy = exactCopy(command.texture, command.serial, command.source, width, height);
        if (!copy) continue;
        command.texture = copy;
        // The whole new texture becomes the source, and the target keeps its position. The
        // fingerprint and bounds stay as Finish computed them.
        command.source = {0, 0, width, height};
        command.target.w = static_cast<float>(width);
        command.target.h = static_cast<float>(height);
        command.stretched = false;
    }
}

// The vertex and index arrays are copied along with the commands, so each command's offsets stay
// valid in this list.
void TDrawList::CopyFrom(const TDrawList& other) {
    field = other.field;
    fieldRect = other.fieldRect;
    outputWidth = other.outputWidth;
    outputHeight = other.outputHeight;
    commands.assign(other.commands.begin(), other.commands.end());
    vertices.assign(other.vertices.begin(), other.vertices.end());
    indices.assign(other.indices.begin(), other.indices.end());
}
