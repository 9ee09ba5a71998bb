// Recording, fingerprinting, comparing and replaying a frame's drawing.
#include "engine/system/present/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// FNV-1a over the bytes of plain values.
class THash {
public:
    template <typename T>
    void Add(const T& value) {
        AddBytes(&value, sizeof(T));
    }
    void AddBytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) state = (state ^ bytes[i]) * 0x100000001b3ULL;
    }
    uint64_t Value() const { return state; }

private:
    uint64_t state = 0xcbf29ce484222325ULL;
};

// A texture's state that changes how it draws; the texture itself by its serial.
void AddTextureState(THash& hash, SDL_Texture* texture, uint64_t serial) {
    hash.Add(serial);
    if (!texture) return;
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

SDL_Rect Around(float left, float top, float right, float bottom) {
    const int x0 = static_cast<int>(std::floor(left)) - Margin,
              y0 = static_cast<int>(std::floor(top)) - Margin;
    const int x1 = static_cast<int>(std::ceil(right)) + Margin,
              y1 = static_cast<int>(std::ceil(bottom)) + Margin;
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) { return SDL_HasIntersection(&a, &b) == SDL_TRUE; }

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both;
    SDL_UnionRect(&a, &b, &both);
    return both;
}

// The pixels to redraw, on a grid of cells over the field: each changed place marks the cells it
// touches, and each row's runs of marked cells become rectangles, stacked while the following rows
// repeat them (the old and new places of a moving egg make one rectangle). The cost is the cells
// the places cover plus a pass over the grid, however many places there are and however they lie;
// a cell is small enough that a rectangle wastes little around an egg. Rectangles may overlap
// (grown around stretched pictures): each is redrawn whole, so a pixel in two of them comes out
// the same from either.
class TDamageGrid {
public:
    static constexpr int Cell = 8;  // pixels

    explicit TDamageGrid(const SDL_Rect& fieldRect)
        : field(fieldRect),
          columns(std::max((fieldRect.w + Cell - 1) / Cell, 0)),
          rows(std::max((fieldRect.h + Cell - 1) / Cell, 0)),
          marked(static_cast<size_t>(columns) * rows, 0) {}

    void Mark(const SDL_Rect& place) {
        const TCells cells = CellsOf(place);
        for (int row = cells.top; row <= cells.bottom; ++row) {
            std::fill_n(marked.begin() + static_cast<std::ptrdiff_t>(At(cells.left, row)),
                        cells.right - cells.left + 1, uint8_t{1});
            any = true;
        }
    }
    bool AnyMarked() const { return any; }

    // Which of places (stretched pictures) touch each cell, for the two steps below.
    void Index(const std::vector<SDL_Rect>& places) {
        firstOfCell.assign(marked.size() + 1, 0);
        for (const SDL_Rect& place : places) ForCells(place, [&](size_t cell) { ++firstOfCell[cell + 1]; });
        for (size_t cell = 0; cell < marked.size(); ++cell) firstOfCell[cell + 1] += firstOfCell[cell];
        inCell.resize(firstOfCell.back());
        std::vector<uint32_t> filled(firstOfCell.begin(), firstOfCell.end() - 1);
        for (uint32_t i = 0; i < places.size(); ++i)
            ForCells(places[i], [&](size_t cell) { inCell[filled[cell]++] = i; });
    }

    // Marks the whole of every indexed place that touches a marked cell, until none is left
    // half marked: each place is taken once, and each cell looked at again only once it is marked.
    void TakeTouched(const std::vector<SDL_Rect>& places) {
        if (taken.empty()) {
            taken.assign(places.size(), false);
            for (size_t i = 0; i < places.size(); ++i) {
                bool touched = false;
                ForCells(places[i], [&](size_t cell) { touched = touched || marked[cell]; });
                if (touched) Take(places, i);
            }
        }
        while (!fresh.empty()) {
            const size_t cell = fresh.back();
            fresh.pop_back();
            for (uint32_t k = firstOfCell[cell]; k < firstOfCell[cell + 1]; ++k) {
                if (!taken[inCell[k]]) Take(places, inCell[k]);
            }
        }
    }

    // Grows area until every indexed place it overlaps lies inside it.
    void GrowAround(SDL_Rect& area, const std::vector<SDL_Rect>& places) const {
        for (bool grown = true; grown;) {
            grown = false;
            ForCells(area, [&](size_t cell) {
                for (uint32_t k = firstOfCell[cell]; k < firstOfCell[cell + 1]; ++k) {
                    const SDL_Rect& place = places[inCell[k]];
                    if (Overlap(place, area) && !Contains(area, place)) {
                        area = Union(area, place);
                        grown = true;
                    }
                }
            });
        }
    }

    // The marked cells as rectangles, none cutting an indexed place: rectangles that share one
    // become one around them all, grown until it cuts none. Such a rectangle may reach cells not
    // marked yet: they are marked and the rectangles made again, so that the rectangles redrawn
    // seldom overlap (a few rounds at most; what any round gives is right).
    std::vector<SDL_Rect> RectanglesAround(const std::vector<SDL_Rect>& places) {
        std::vector<SDL_Rect> areas;
        for (int round = 0; round < 4; ++round) {
            TakeTouched(places);
            areas = Rectangles();
            std::vector<int> owner(marked.size(), -1);
            for (int i = 0; i < static_cast<int>(areas.size()); ++i)
                ForCells(areas[i], [&](size_t cell) { owner[cell] = i; });
            std::vector<int> parent(areas.size());
            for (size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<int>(i);
            const auto root = [&parent](int i) {
                while (parent[i] != i) i = parent[i] = parent[parent[i]];
                return i;
            };
            bool joined = false;
            for (const SDL_Rect& place : places) {
                int first = -1;
                ForCells(place, [&](size_t cell) {
                    if (owner[cell] < 0) return;
                    const int group = root(owner[cell]);
                    if (first < 0) {
                        first = group;
                    } else if (group != first) {
                        parent[group] = first;
                        joined = true;
                    }
                });
            }
            if (!joined) return areas;
            std::vector<SDL_Rect> groups;
            std::vector<int> groupOf(areas.size(), -1);
            for (size_t i = 0; i < areas.size(); ++i) {
                int& group = groupOf[root(static_cast<int>(i))];
                if (group < 0) {
                    group = static_cast<int>(groups.size());
                    groups.push_back(areas[i]);
                } else {
                    groups[group] = Union(groups[group], areas[i]);
                }
            }
            for (SDL_Rect& group : groups) GrowAround(group, places);
            bool reached = false;
            for (const SDL_Rect& group : groups) reached = MarkFresh(group) || reached;
            if (!reached) return groups;
            areas = std::move(groups);
        }
        return areas;
    }

    // The marked cells as rectangles in output pixels, within the field.
    std::vector<SDL_Rect> Rectangles() const {
        std::vector<SDL_Rect> done, open, next;  // open: reaching the row above, by x
        for (int row = 0; row <= rows; ++row) {
            next.clear();
            size_t kept = 0;
            for (int column = 0; row < rows && column < columns;) {
                if (!marked[At(column, row)]) {
                    ++column;
                    continue;
                }
                const int first = column;
                while (column < columns && marked[At(column, row)]) ++column;
                SDL_Rect run = Pixels(first, row, column - first);
                while (kept < open.size() && open[kept].x < run.x) done.push_back(open[kept++]);
                if (kept < open.size() && open[kept].x == run.x && open[kept].w == run.w) {
                    run.y = open[kept].y;
                    run.h += open[kept++].h;
                }
                next.push_back(run);
            }
            done.insert(done.end(), open.begin() + static_cast<std::ptrdiff_t>(kept), open.end());
            open.swap(next);
        }
        return done;
    }

private:
    void Take(const std::vector<SDL_Rect>& places, size_t i) {
        taken[i] = true;
        MarkFresh(places[i]);
    }
    // Marks a place, keeping the cells newly marked for TakeTouched; whether any were.
    bool MarkFresh(const SDL_Rect& place) {
        const size_t before = fresh.size();
        ForCells(place, [&](size_t cell) {
            if (marked[cell]) return;
            marked[cell] = 1;
            fresh.push_back(cell);
        });
        return fresh.size() > before;
    }

    struct TCells {
        int left, top, right, bottom;  // inclusive; none when left > right
    };
    TCells CellsOf(const SDL_Rect& place) const {
        if (place.w <= 0 || place.h <= 0) return {0, 0, -1, -1};
        return {std::max((place.x - field.x) / Cell, 0), std::max((place.y - field.y) / Cell, 0),
                std::min((place.x + place.w - 1 - field.x) / Cell, columns - 1),
                std::min((place.y + place.h - 1 - field.y) / Cell, rows - 1)};
    }
    template <typename TVisit>
    void ForCells(const SDL_Rect& place, TVisit visit) const {
        const TCells cells = CellsOf(place);
        for (int row = cells.top; row <= cells.bottom; ++row) {
            for (int column = cells.left; column <= cells.right; ++column) visit(At(column, row));
        }
    }
    size_t At(int column, int row) const { return static_cast<size_t>(row) * columns + column; }
    SDL_Rect Pixels(int column, int row, int count) const {
        const int x = field.x + column * Cell, y = field.y + row * Cell;
        return {x, y, std::min(count * Cell, field.x + field.w - x), std::min(Cell, field.y + field.h - y)};
    }

    SDL_Rect field;
    int columns, rows;
    std::vector<uint8_t> marked;
    bool any = false;
    std::vector<size_t> fresh;  // marked since TakeTouched last looked
    std::vector<bool> taken;    // by place
    std::vector<uint32_t> firstOfCell, inCell;
};

}  // namespace

void TDrawList::Begin(const TFieldPlacement& placement, int width, int height) {
    field = placement;
    fieldRect = {static_cast<int>(field.left), static_cast<int>(field.top),
                 static_cast<int>(std::lround(field.Width())), static_cast<int>(std::lround(field.Height()))};
    outputWidth = width;
    outputHeight = height;
    commands.clear();
    vertices.clear();
    indices.clear();
}

void TDrawList::Finish(TCommand& command) {
    THash hash;
    AddTextureState(hash, command.texture, command.serial);
    hash.Add(command.geometry);
    SDL_Rect bounds{0, 0, 0, 0};
    if (command.geometry) {
        hash.AddBytes(vertices.data() + command.firstVertex, command.vertexCount * sizeof(SDL_Vertex));
        hash.AddBytes(indices.data() + command.firstIndex, command.indexCount * sizeof(int));
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for (size_t i = command.firstVertex; i < command.firstVertex + command.vertexCount; ++i) {
            left = std::min(left, vertices[i].position.x);
            right = std::max(right, vertices[i].position.x);
            top = std::min(top, vertices[i].position.y);
            bottom = std::max(bottom, vertices[i].position.y);
        }
        if (command.vertexCount) bounds = Around(left, top, right, bottom);
    } else {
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
    if (!SDL_IntersectRect(&bounds, &fieldRect, &command.bounds)) command.bounds = {0, 0, 0, 0};
    command.stretched = !command.geometry && command.degrees == 0 &&
                        (static_cast<int>(command.target.w) != command.source.w ||
                         static_cast<int>(command.target.h) != command.source.h);
}

void TDrawList::Copy(SDL_Texture* texture, uint64_t serial, const SDL_Rect& source, const SDL_FRect& target,
                     double degrees, SDL_RendererFlip flip) {
    TCommand command{texture, serial, false, source, target, degrees, flip, 0, 0, 0, 0, 0, {}, false};
    Finish(command);
    commands.push_back(command);
}

void TDrawList::Geometry(SDL_Texture* texture, uint64_t serial, const std::vector<SDL_Vertex>& newVertices,
                         const std::vector<int>& newIndices) {
    if (newIndices.empty()) return;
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
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // Pictures that reach past the field's edge (the conveyor does) must not show on the bars.
    SDL_RenderSetClipRect(renderer, &fieldRect);
    for (const TCommand& command : commands) Draw(renderer, command);
}

void TDrawList::Replay(SDL_Renderer* renderer, const SDL_Rect& area) const {
    SDL_Rect clip;
    if (!SDL_IntersectRect(&area, &fieldRect, &clip)) return;
    SDL_RenderSetClipRect(renderer, &clip);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer, &clip);
    for (const TCommand& command : commands) {
        if (Overlap(command.bounds, clip)) Draw(renderer, command);
    }
}

std::vector<SDL_Rect> TDrawList::ChangedAreas(const TDrawList& before) const {
    if (before.outputWidth != outputWidth || before.outputHeight != outputHeight ||
        std::memcmp(&before.fieldRect, &fieldRect, sizeof fieldRect) != 0) {
        return {{0, 0, outputWidth, outputHeight}};
    }
    const std::vector<TCommand>& old = before.commands;
    size_t same = 0;  // commands alike at the start
    while (same < old.size() && same < commands.size() && old[same].fingerprint == commands[same].fingerprint)
        ++same;
    size_t sameAtEnd = 0;
    while (sameAtEnd < old.size() - same && sameAtEnd < commands.size() - same &&
           old[old.size() - 1 - sameAtEnd].fingerprint ==
               commands[commands.size() - 1 - sameAtEnd].fingerprint)
        ++sameAtEnd;
    const size_t oldEnd = old.size() - sameAtEnd, newEnd = commands.size() - sameAtEnd;
    TDamageGrid grid(fieldRect);
    if (oldEnd - same == newEnd - same) {
        // The same commands in the same order but for some that changed in place.
        for (size_t i = same; i < newEnd; ++i) {
            if (old[i].fingerprint == commands[i].fingerprint) continue;
            grid.Mark(old[i].bounds);
            grid.Mark(commands[i].bounds);
        }
    } else {
        for (size_t i = same; i < oldEnd; ++i) grid.Mark(old[i].bounds);
        for (size_t i = same; i < newEnd; ++i) grid.Mark(commands[i].bounds);
    }
    if (!grid.AnyMarked()) return {};
    // A stretched picture redrawn in part is redrawn whole, from one rectangle: its cells join the
    // marked ones, which may reach more of them, and the rectangles it lies across become one.
    std::vector<SDL_Rect> stretched;
    for (const TCommand& command : commands) {
        if (command.stretched && command.bounds.w > 0 && command.bounds.h > 0)
            stretched.push_back(command.bounds);
    }
    if (!stretched.empty()) grid.Index(stretched);
    std::vector<SDL_Rect> areas = stretched.empty() ? grid.Rectangles() : grid.RectanglesAround(stretched);
    // SDL's software renderer turns the whole of a turned picture for every rectangle it is drawn
    // in (the gun at full screen: about a millisecond each time): the rectangles that reach one
    // become one, grown again around any stretched picture it would cut.
    for (const TCommand& command : commands) {
        if (command.degrees == 0 || command.bounds.w <= 0 || command.bounds.h <= 0) continue;
        SDL_Rect joined{0, 0, 0, 0};
        size_t reaching = 0;
        for (const SDL_Rect& area : areas) {
            if (!Overlap(area, command.bounds)) continue;
            joined = reaching++ ? Union(joined, area) : area;
        }
        if (reaching < 2) continue;
        if (!stretched.empty()) grid.GrowAround(joined, stretched);
        std::erase_if(areas, [&](const SDL_Rect& area) { return Contains(joined, area); });
        areas.push_back(joined);
    }
    return areas;
}

void TDrawList::UseExactCopies(int smallestArea, const TExactCopyMaker& exactCopy) {
    for (TCommand& command : commands) {
        const int width = static_cast<int>(command.target.w), height = static_cast<int>(command.target.h);
        if (!command.stretched || width * height < smallestArea) continue;
        SDL_Texture* copy = exactCopy(command.texture, command.serial, command.source, width, height);
        if (!copy) continue;
        command.texture = copy;
        command.source = {0, 0, width, height};
        command.target.w = static_cast<float>(width);
        command.target.h = static_cast<float>(height);
        command.stretched = false;
    }
}

void TDrawList::CopyFrom(const TDrawList& other) {
    field = other.field;
    fieldRect = other.fieldRect;
    outputWidth = other.outputWidth;
    outputHeight = other.outputHeight;
    commands.assign(other.commands.begin(), other.commands.end());
    vertices.assign(other.vertices.begin(), other.vertices.end());
    indices.assign(other.indices.begin(), other.indices.end());
}
