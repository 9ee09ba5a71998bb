// Drawing sprites with SDL's copy, particles and texts as textured triangles.
#include "engine/system/present/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/system/pictures/particle_look.h"

namespace {

constexpr float DegreesToRadians = 3.14159265358979f / 180.0f;
constexpr int GlyphGrid = 16;  // rows of glyph cells; a font's halo grid starts below them

// TScene holds only references, so passing it by value copies no scene data; every layer scans all
// sprites and keeps the order All gives.
void RecordLayer(TDrawList& list, const TFieldPlacement& field, TScene scene, TLayer layer) {
    for (const auto& [handle, sprite] : scene.sprites.All()) {
        if (sprite.shown && sprite.layer == layer) RecordSprite(list, field, scene.textures, sprite);
    }
}

// std::round sends halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
TPoint OnWholePixels(TPoint point) { return {std::round(point.x), std::round(point.y)}; }

SDL_Vertex Vertex(float x, float y, SDL_Color color, float u, float v) { return {{x, y}, color, {u, v}}; }

// Corners in order top-left, top-right, bottom-right, bottom-left make triangles 0-1-2 and 0-2-3;
// indices are offset by the vertex count before the insert, so they stay absolute across quads.
void AddQuad(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, const SDL_Vertex (&corners)[4]) {
    const int first = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), corners, corners + 4);
    for (int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(first + corner);
}

// Clamped to 0..1 before scaling: 0.5 gives 127.5, rounded to 128; 1.2 gives 255; -0.1 gives 0.
uint8_t Byte(float value) {
    return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(value, 0.0f), 1.0f) * 255));
}

// Each shown system with a picture and a texture becomes one Geometry command holding all its live
// particles; the vectors are reused and cleared per system.
void RecordParticles(TDrawList& list, const TFieldPlacement& field, TScene scene) {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (const auto& [handle, system] : scene.particles.Systems()) {
        if (!system.shown || !system.picture) continue;
        const TTextureArea texture = scene.textures.Texture(*system.picture);
        if (!texture.texture) continue;
        vertices.clear();
        indices.clear();
        for (const TParticle& particle : system.pool) {
            if (!particle.alive) continue;
            // Life fraction of the particle: age 0.5 of lifetime 2 gives 0.25.
            const TParticleLook look = ParticleLookAt(system, particle.age / system.lifetime);
            const SDL_Color color{Byte(look.r), Byte(look.g), Byte(look.b), Byte(look.a)};
            const TPoint centre = field.FromWorld(particle.x, particle.y);
            const float halfWidth = field.PixelsOf(particle.width * look.grow) / 2;
            const float halfHeight = field.PixelsOf(particle.height * look.grow) / 2;
            // Turned counter-clockwise on the screen, whose y points down.
            const float c = std::cos(particle.degrees * DegreesToRadians);
            // Sine negated for y pointing down: at 90 degrees c is 0 and s is -1, so the offset
            // (dx, 0) lands at (centre.x, centre.y - dx), above the centre.
            const float s = -std::sin(particle.degrees * DegreesToRadians);
            auto corner = [&](float dx, float dy, float u, float v) {
                return Vertex(centre.x + dx * c - dy * s, centre.y + dx * s + dy * c, color, u, v);
            };
            AddQuad(vertices, indices,
                    {corner(-halfWidth, -halfHeight, texture.U(0), texture.V(0)),
                     corner(halfWidth, -halfHeight, texture.U(1), texture.V(0)),
                     corner(halfWidth, halfHeight, texture.U(1), texture.V(1)),
                     corner(-halfWidth, halfHeight, texture.U(0), texture.V(1))});
        }
        list.Geometry(texture.texture, texture.serial, vertices, indices);
    }
}

// Each printed text with a font and a texture becomes one Geometry command, its halos before its
// glyphs.
void RecordTexts(TDrawList& list, const TFieldPlacement& field, TScene scene) {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (const TPrintedText& printed : scene.text.Printed()) {
        const TFont* font = scene.text.FindFont(printed.font);
        if (!font || font->atlases.empty()) continue;
        const TFontMetrics& metrics = font->metrics;
        // Output pixels per texel of the full-size atlas along each axis; fabs on the larger one
        // keeps a negative scale from choosing the atlas.
        const float texelsAcross =
            field.PixelsOf(metrics.worldAdvance * printed.setting.glyphScaleX / metrics.advance);
        const float texelsUp =
            field.PixelsOf(metrics.worldAdvance * printed.setting.glyphScaleY / metrics.advance);
        const TPicture& full = *font->atlases.front();
        TPicture& atlas = *font->AtlasFor(std::max(std::fabs(texelsAcross), std::fabs(texelsUp)));
        const TTextureArea texture = scene.textures.Texture(atlas);
        if (!texture.texture) continue;
        // Cells as fractions of the atlas, the same in every halved copy.
        const float cellU = static_cast<float>(metrics.cellWidth) / full.width;
        const float cellV = static_cast<float>(metrics.cellHeight) / full.height;
        vertices.clear();
        indices.clear();
        // Laid out once and reused for both the halo and the glyph pass.
        const std::vector<TGlyphQuad> glyphs = LayOutText(metrics, printed.text, printed.setting);
        auto addGlyphs = [&](int firstRow, SDL_Color color) {
            for (const TGlyphQuad& glyph : glyphs) {
                // Glyphs on whole pixels: SDL's software renderer cuts a fractional corner down,
                // which would set its texts up to two pixels off those of the accelerated renderer.
                const TPoint topLeft = OnWholePixels(field.FromWorld(glyph.left, glyph.top));
                const TPoint bottomRight = OnWholePixels(field.FromWorld(glyph.right, glyph.bottom));
                // Halo cells sit GlyphGrid rows below their glyphs: a glyph in row 2 has its halo
                // in row 18.
                const int row = firstRow + glyph.row;
                // Column 3 with cellU 1/16 spans 3/16 to 4/16 of the atlas, mapped into the
                // texture's area by U and V.
                const float u0 = texture.U(glyph.column * cellU), u1 = texture.U((glyph.column + 1) * cellU);
                const float v0 = texture.V(row * cellV), v1 = texture.V((row + 1) * cellV);
                AddQuad(vertices, indices,
                        {Vertex(topLeft.x, topLeft.y, color, u0, v0),
                         Vertex(bottomRight.x, topLeft.y, color, u1, v0),
                         Vertex(bottomRight.x, bottomRight.y, color, u1, v1),
                         Vertex(topLeft.x, bottomRight.y, color, u0, v1)});
            }
        };
        // Every halo of the text first, so that no halo covers a neighbour's glyph.
        if (metrics.haloGrid) addGlyphs(GlyphGrid, HaloColor(printed.color));
        addGlyphs(0, printed.color);
        // A text whose layout yields no glyphs still records a command with empty lists.
        list.Geometry(texture.texture, texture.serial, vertices, indices);
    }
}

}  // namespace

void RecordSprite(TDrawList& list, const TFieldPlacement& field, TTextureCache& textures,
                  const TSprite& sprite) {
    // A sprite with no picture adds no command.
    if (!sprite.picture) return;
    const TPoint centre = field.FromWorld(sprite.x, sprite.y);
    const float width = field.PixelsOf(sprite.size.width * std::fabs(sprite.scaleX));
    const float height = field.PixelsOf(sprite.size.height * std::fabs(sprite.scaleY));
    SDL_FRect target{centre.x - width / 2, centre.y - height / 2, width, height};
    // fmod keeps the sign: 390 gives 30 and -30 stays -30; only a whole multiple of 360 counts as
    // unturned.
    const double turn = std::fmod(sprite.degrees, 360.0);
    if (turn == 0) {
        // Unturned pictures keep their edges on whole pixels: a picture drawn at half its size
        // then averages whole 2 x 2 blocks, and one drawn 1:1 copies its pixels.
        target.x = std::round(target.x);
        target.y = std::round(target.y);
        // Size from rounded edges, not a rounded size: centre 10 and width 5.2 give edges 7.4 and
        // 12.6, so x 7 and w 6; two pictures sharing an edge round it the same way.
        target.w = std::round(centre.x + width / 2) - target.x;
        target.h = std::round(centre.y + height / 2) - target.y;
    }
    // The size asked for is the drawn one, and the cache is told whether the picture is unturned.
    const TTextureArea texture = textures.Texture(*sprite.picture, target.w, target.h, turn == 0);
    if (!texture.texture) return;
    const int flip =
        (sprite.scaleX < 0 ? SDL_FLIP_HORIZONTAL : 0) | (sprite.scaleY < 0 ? SDL_FLIP_VERTICAL : 0);
    // Negated because SDL's copy turns clockwise with y down: a positive sprite angle then turns
    // counter-clockwise, like the particles.
    list.Copy(texture.texture, texture.serial, texture.area, target, -turn,
              static_cast<SDL_RendererFlip>(flip));
}

void RecordScene(TDrawList& list, const TFieldPlacement& field, int outputWidth, int outputHeight,
                 TScene scene) {
    // Begin empties the list first; the calls below record back to front, so later ones cover
    // earlier ones.
    list.Begin(field, outputWidth, outputHeight);
    RecordLayer(list, field, scene, TLayer::Back);
    RecordLayer(list, field, scene, TLayer::Middle);
    RecordParticles(list, field, scene);
    // Texts lie over particles and the middle layer, under the front layer.
    RecordTexts(list, field, scene);
    RecordLayer(list, field, scene, TLayer::Front);
}

void DrawScene(SDL_Renderer* renderer, const TFieldPlacement& field, TScene scene) {
    int width = 0, height = 0;
    // Read from the renderer's current target, so the list matches it; on failure both stay 0.
    SDL_GetRendererOutputSize(renderer, &width, &height);
    TDrawList list;
    RecordScene(list, field, width, height, scene);
    // The list is local: replayed once and discarded, never presented here.
    list.Replay(renderer);
}
