// Reading fonts and collecting the frame's texts.
#include "engine/system/text_layer.h"

#include <algorithm>
#include <cmath>

#include "engine/system/file_bytes.h"
#include "engine/system/missing_files.h"
#include "engine/system/picture_decoder.h"
#include "engine/system/picture_shrink.h"
#include "platform/game_path.h"

namespace {

// Reads the whole font file only for its metrics; error is "no such file" when it cannot be read,
// else what ReadFont reports.
std::optional<TFontMetrics> ReadFontMetrics(const std::string& path, std::string& error) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) {
        error = "no such file";
        return std::nullopt;
    }
    auto font = ReadFont(*bytes, error);
    if (!font) return std::nullopt;
    return font->metrics;
}

constexpr int MostHalvings = 3;  // down to an eighth: the menus print at a quarter to an eighth

// The atlas and its halved copies, decoded together (the atlas is large: decode it once).
std::vector<TSurfacePtr> DecodeAtlases(const std::string& path, int halvings, std::string& error) {
    std::vector<TSurfacePtr> atlases;
    auto bytes = ReadFileBytes(path);
    if (!bytes) {
        error = "no such file";
        return atlases;
    }
    auto font = ReadFont(*bytes, error);
    TSurfacePtr atlas = font ? DecodePictureBytes(font->atlasPng, error) : nullptr;
    while (atlas) {
        atlases.push_back(std::move(atlas));
        // With halvings 2 the list grows to 1, 2, then 3 pictures and stops there, so HalvePicture
        // runs twice.
        if (static_cast<int>(atlases.size()) > halvings) break;
        atlas = HalvePicture(atlases.back().get());
    }
    return atlases;
}

// Halved copies keep whole cells only while the cell's sides stay whole numbers of pixels.
int HalvingsOf(const TFontMetrics& metrics) {
    int halvings = 0;
    // 2 << halvings is 2, 4, then 8: cells of 24 x 16 divide by all three and allow 3 halvings; 20
    // x 20 fails at 8 and allows 2.
    while (halvings < MostHalvings && metrics.cellWidth % (2 << halvings) == 0 &&
           metrics.cellHeight % (2 << halvings) == 0) {
        ++halvings;
    }
    return halvings;
}

uint8_t ColorByte(float value) {
    // Clamped first, then rounded: 0.5 gives 128, 1.2 gives 255 and -0.3 gives 0.
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

}  // namespace

const std::shared_ptr<TPicture>& TFont::AtlasFor(float pixelsPerTexel) const {
    // Steps down while the next smaller copy would still not be enlarged: 0.3 pixels per texel
    // goes to level 1 (0.6 <= 1, but 1.2 > 1); 0.1 goes to level 3 when that copy exists. Expects
    // at least one atlas.
    size_t level = 0;
    while (level + 1 < atlases.size() && pixelsPerTexel * static_cast<float>(2 << level) <= 1.0f) ++level;
    return atlases[level];
}

int TTextLayer::CreateFont(std::string_view name, TTextureCache& textures) {
    const std::string path = ResolveGamePath(name);
    TFont font;
    std::string error;
    if (auto metrics = ReadFontMetrics(path, error)) {
        font.metrics = *metrics;
        // The copies are decoded together by whichever of them the cache asks for first (again
        // after a change of renderer); a font already cached is not decoded at all.
        const int halvings = HalvingsOf(font.metrics);
        // Shared by every level's decoder: whichever the cache runs first decodes all levels into
        // it, and each decoder then moves its own level out.
        auto decoded = std::make_shared<std::vector<TSurfacePtr>>();
        for (int level = 0; level <= halvings; ++level) {
            auto decoder = [decoded, level, halvings](const std::string& file, std::string& reason) {
                // A level counts as taken when its slot is missing or already moved out; then
                // everything is decoded again, as when the cache asks once more after a change of
                // renderer.
                auto taken = [&] { return level >= static_cast<int>(decoded->size()) || !(*decoded)[level]; };
                if (taken()) *decoded = DecodeAtlases(file, halvings, reason);
                if (taken()) {
                    // A decode that left no reason, such as one that gave fewer levels than asked,
                    // still gets one.
                    if (reason.empty()) reason = "the atlas cannot be decoded";
                    return TSurfacePtr();
                }
                return std::move((*decoded)[level]);
            };
            // One cache entry per level and path; an entry already cached is returned without its
            // decoder running.
            auto atlas = textures.Load("font:" + std::to_string(level) + ":" + path, path, decoder);
            // Stopping at the first missing level keeps atlases a run from full size downwards; a
            // missing full atlas leaves it empty, and the font prints nothing.
            if (atlas->missing) break;
            font.atlases.push_back(std::move(atlas));
        }
    } else {
        ReportUnreadableFile("font", path, error);
    }
    // Even an unreadable font gets a handle, so Print and PrintCentered can take it and print
    // nothing.
    return fonts.Add(std::move(font));
}

void TTextLayer::SetColor(float r, float g, float b, float a) {
    color = {ColorByte(r), ColorByte(g), ColorByte(b), ColorByte(a)};
}

void TTextLayer::Print(std::string_view text, float x, float y, float scaleX, float scaleY, float spacing,
                       int font) {
    const TFont* found = fonts.Find(font);
    // Nothing is queued for an unknown handle, a font without atlases or an empty text; the colour
    // stored is the one set last.
    if (!found || found->atlases.empty() || text.empty()) return;
    printed.push_back(
        {std::string(text), SetPrint(found->metrics, x, y, scaleX, scaleY, spacing), font, color});
}

void TTextLayer::PrintCentered(std::string_view text, float x, float y, float scaleX, float scaleY,
                               float spacing, int font, int mode) {
    const TFont* found = fonts.Find(font);
    // Centring uses the found font's metrics, so the width depends on that font's advance.
    if (!found || found->atlases.empty() || text.empty()) return;
    printed.push_back({std::string(text),
                       SetCentered(found->metrics, text, x, y, scaleX, scaleY, spacing, mode), font, color});
}

void TTextLayer::Clear() {
    fonts.Clear();
    printed.clear();
    // The colour goes back to white along with the fonts and texts.
    color = {255, 255, 255, 255};
}
