// Reading fonts and collecting the frame's texts.
#include "engine/system/text_layer.h"

#include <algorithm>
#include <cmath>

#include "engine/game_path.h"
#include "engine/system/file_bytes.h"
#include "engine/system/missing_files.h"
#include "engine/system/picture_decoder.h"

namespace {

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

TSurfacePtr DecodeAtlas(const std::string& path, std::string& error) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) {
        error = "no such file";
        return nullptr;
    }
    auto font = ReadFont(*bytes, error);
    return font ? DecodePictureBytes(font->atlasPng, error) : nullptr;
}

uint8_t ColorByte(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

}  // namespace

int TTextLayer::CreateFont(std::string_view name, TTextureCache& textures) {
    const std::string path = ResolveGamePath(name);
    TFont font;
    std::string error;
    if (auto metrics = ReadFontMetrics(path, error)) {
        font.metrics = *metrics;
        font.atlas = textures.Load("font:" + path, path, DecodeAtlas);
        if (font.atlas->missing) font.atlas.reset();
    } else {
        ReportUnreadableFile("font", path, error);
    }
    return fonts.Add(std::move(font));
}

void TTextLayer::SetColor(float r, float g, float b, float a) {
    color = {ColorByte(r), ColorByte(g), ColorByte(b), ColorByte(a)};
}

void TTextLayer::Print(std::string_view text, float x, float y, float scaleX, float scaleY, float spacing, int font) {
    const TFont* found = fonts.Find(font);
    if (!found || !found->atlas || text.empty()) return;
    printed.push_back({std::string(text), SetPrint(found->metrics, x, y, scaleX, scaleY, spacing), font, color});
}

void TTextLayer::PrintCentered(std::string_view text, float x, float y, float scaleX, float scaleY, float spacing,
                               int font, int mode) {
    const TFont* found = fonts.Find(font);
    if (!found || !found->atlas || text.empty()) return;
    printed.push_back(
        {std::string(text), SetCentered(found->metrics, text, x, y, scaleX, scaleY, spacing, mode), font, color});
}

void TTextLayer::Clear() {
    fonts.Clear();
    printed.clear();
    color = {255, 255, 255, 255};
}
