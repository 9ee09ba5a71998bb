// A frame's drawing, recorded before any of it reaches the renderer. Each command knows the
// pixels it may touch and a fingerprint of what it draws, so that two frames can be compared:
// an unchanged frame costs neither drawing nor presenting (the main menu changes about 20
// times a second), and a changed one can be redrawn only where it changed.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/system/basics/field.h"

class TDrawList {
public:
    // An empty frame: black everywhere, drawing limited to the field.
    void Begin(const TFieldPlacement& field, int outputWidth, int outputHeight);

    // serial: the texture's (NewTextureSerial), which stands for it in fingerprints: an address
    // may be given again to another texture, a serial never.
    void Copy(SDL_Texture* texture, uint64_t serial, const SDL_Rect& source, const SDL_FRect& target,
              double degrees, SDL_RendererFlip flip);
    void Geometry(SDL_Texture* texture, uint64_t serial, const std::vector<SDL_Vertex>& vertices,
                  const std::vector<int>& indices);

    // Equal for two lists that draw the same picture (the same textures, places and colours).
    uint64_t Signature() const;
    int OutputWidth() const { return outputWidth; }
    int OutputHeight() const { return outputHeight; }
    // The field in output pixels; nothing is drawn outside it.
    SDL_Rect FieldRect() const { return fieldRect; }

    // Clears the output to black and draws the list; does not present.
    void Replay(SDL_Renderer* renderer) const;
    // Redraws the part of the output inside area (within the field) and nothing else.
    void Replay(SDL_Renderer* renderer, const SDL_Rect& area) const;

    // Where the picture of this list may differ from that of before, which was drawn to an
    // output of the same size: the places of the commands that differ, as rectangles of 8-pixel
    // cells, grown until no picture drawn larger or smaller than itself is cut (a stretched
    // picture cut by the clip samples its pixels differently and would leave seams), and joined
    // into one where several reach a turned picture (turned again for each one). Empty when
    // the two draw the same. Its cost follows the cells changed, not the pairs of places.
    std::vector<SDL_Rect> ChangedAreas(const TDrawList& before) const;

    // Draws every stretched picture covering at least smallestArea pixels from a copy at the size
    // it is drawn, which exactCopy makes from the texture (and its serial), the part of it drawn
    // and the size (or gives no texture: the picture stays stretched). Redrawn in parts, a
    // stretched full-screen background would otherwise have to be redrawn whole in every frame.
    using TExactCopyMaker = std::function<SDL_Texture*(SDL_Texture*, uint64_t, const SDL_Rect&, int, int)>;
    void UseExactCopies(int smallestArea, const TExactCopyMaker& exactCopy);

    // Makes this list a copy of other, reusing this one's memory.
    void CopyFrom(const TDrawList& other);

private:
    struct TCommand {
        SDL_Texture* texture;
        uint64_t serial;  // of the texture as recorded (an exact copy replaces the texture only)
        bool geometry;
        // A copy: source, target, turn and flip. Geometry: its range in the vertex and index lists.
        SDL_Rect source;
        SDL_FRect target;
        double degrees;
        SDL_RendererFlip flip;
        size_t firstVertex, vertexCount, firstIndex, indexCount;
        uint64_t fingerprint;  // of what it draws
        SDL_Rect bounds;       // every output pixel it may touch, within the field
        bool stretched;        // a copy not turned and not 1:1
    };
    void Finish(TCommand& command);
    void Draw(SDL_Renderer* renderer, const TCommand& command) const;

    TFieldPlacement field;
    SDL_Rect fieldRect{0, 0, 0, 0};
    int outputWidth = 0, outputHeight = 0;
    std::vector<TCommand> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};
