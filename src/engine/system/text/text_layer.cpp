// Reading fonts and collecting the frame's texts.
#include "engine/system/text/text_layer.h"

#include <algorithm>
#include <cmath>

#include "engine/system/basics/missing_files.h"
#include "engine/system/formats/file_bytes.h"
#include "engine/system/pictures/picture_decoder.h"
#include "platform/game_path.h"

namespace {

constexpr int MostHalvings = 3;  // down to an eighth: the menus print at a quarter to an eighth

// The font's atlas as a picture file: read again on the decoding thread when it decodes.
TSurfacePtr DecodeAtlas(const std::string& path, std::string& error) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) {
        error = "no such file";
        return nullptr;
    }
    auto font = ReadFont(*bytes, error);
    return font ? DecodePictureBytes(font->atlasPng, error) : nullptr;
}

// Halved copies keep whole cells only while the cell's sides stay whole numbers of pixels.
int HalvingsOf(const TFontMetrics& metrics) {
    int halvings = 0;
    while (halvings < MostHalvings && metrics.cellWidth % (2 << halvings) == 0 &&
           metrics.cellHeight % (2 << halvings) == 0) {
        ++halvings;
    }
    return halvings;
}

uint8_t ColorByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

// Relative luminance of an sRGB colour.
double Luminance(SDL_Color color) {
    auto linear = [](uint8_t byte) {
        const double c = byte / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.r) + 0.7152 * linear(color.g) + 0.0722 * linear(color.b);
}

}  // namespace

SDL_Color HaloColor(SDL_Color text) {
    constexpr SDL_Color Dark{0, 0, 0, 255};
    constexpr SDL_Color Light{255, 247, 219, 255};
    const double l = Luminance(text);
    const double onDark = (l + 0.05) / (Luminance(Dark) + 0.05);
    const double onLight = (Luminance(Light) + 0.05) / (l + 0.05);
    SDL_Color halo = onDark >= onLight ? Dark : Light;
    halo.a = text.a;
    return halo;
}

const std::shared_ptr<TPicture>& TFont::AtlasFor(float pixelsPerTexel) const {
    size_t level = 0;
    while (level + 1 < atlases.size() && pixelsPerTexel * static_cast<float>(2 << level) <= 1.0f) ++level;
    return atlases[level];
}

int TTextLayer::CreateFont(std::string_view name, TTextureCache& textures) {
    TFont font;
    TPictureSource atlas;
    atlas.path = ResolveGamePath(name);
    atlas.key = "font:" + atlas.path;
    atlas.decoder = DecodeAtlas;
    std::string error;
    auto bytes = ReadFileBytes(atlas.path);
    auto file = bytes ? ReadFont(*bytes, error) : std::nullopt;
    if (!bytes) error = "no such file";
    if (file) {
        font.metrics = file->metrics;
        // Without a header we read, the cache decodes the atlas at once to learn its size.
        if (auto info = ReadPictureInfo(file->atlasPng)) atlas.info = *info;
        atlas.levels = 1 + HalvingsOf(font.metrics);
        // The copies for small texts are decoded ahead; the full atlas (12 MB) only in full
        // screen, where the texts need it: a window needs it only for its largest text.
        const unsigned all = (1u << atlas.levels) - 1;
        font.atlases = textures.Load(atlas, textures.FieldDrawnLarge() ? all : all & ~1u);
        if (font.atlases.front()->missing) font.atlases.clear();
    } else {
        ReportUnreadableFile("font", atlas.path, error);
    }
    return fonts.Add(std::move(font));
}

void TTextLayer::SetColor(float r, float g, float b, float a) {
    color = {ColorByte(r), ColorByte(g), ColorByte(b), ColorByte(a)};
}

void TTextLayer::Print(std::string_view text, float x, float y, float scaleX, float scaleY, float spacing,
                       int font) {
    const TFont* found = fonts.Find(font);
    if (!found || found->atlases.empty() || text.empty()) return;
    printed.push_back(
        {std::string(text), SetPrint(found->metrics, x, y, scaleX, scaleY, spacing), font, color});
}

void TTextLayer::PrintCentered(std::string_view text, float x, float y, float scaleX, float scaleY,
                               float spacing, int font, int mode) {
    const TFont* found = fonts.Find(font);
    if (!found || found->atlases.empty() || text.empty()) return;
    printed.push_back({std::string(text),
                       SetCentered(found->metrics, text, x, y, scaleX, scaleY, spacing, mode), font, color});
}

void TTextLayer::Clear() {
    fonts.Clear();
    printed.clear();
    color = {255, 255, 255, 255};
}
