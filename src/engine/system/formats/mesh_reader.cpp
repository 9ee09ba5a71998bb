// DirectX text meshes: "xof 0303txt 0032", templates, then "Mesh name { n; x;y;z;, ... }".
#include "engine/system/formats/mesh_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int MostVertices = 1 << 20;

// Words, numbers and single punctuation characters; comments (// and #) are skipped.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#' || (c == '/' && i + 1 < text.size() && text[i + 1] == '/')) {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '+' ||
                   c == '.') {
            size_t start = i;
            while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_' ||
                                       text[i] == '-' || text[i] == '+' || text[i] == '.')) {
                ++i;
            }
            tokens.push_back(text.substr(start, i - start));
        } else {
            tokens.push_back(text.substr(i, 1));
            ++i;
        }
    }
    return tokens;
}

// A finite number: "nan" and "inf" read as numbers too, and no count or coordinate may be either.
bool Number(std::string_view token, float& value) {
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    auto [end, result] = std::from_chars(token.data(), token.data() + token.size(), value);
    return result == std::errc() && end == token.data() + token.size() && std::isfinite(value);
}

}  // namespace

std::optional<TMeshBounds> ReadMeshBounds(std::string_view text, std::string& error) {
    if (text.size() < 16 || text.substr(0, 4) != "xof " || text.substr(8, 3) != "txt") {
        error = "not a DirectX text mesh";
        return std::nullopt;
    }
    std::vector<std::string_view> tokens = Tokens(text.substr(16));
    size_t i = 0;
    // The first "Mesh" that is a data object, not the declaration of the Mesh template.
    for (; i < tokens.size(); ++i) {
        if (tokens[i] == "Mesh" && (i == 0 || tokens[i - 1] != "template")) break;
    }
    while (i < tokens.size() && tokens[i] != "{") ++i;
    ++i;
    std::vector<float> numbers;
    float count = 0;
    if (i >= tokens.size() || !Number(tokens[i], count) || count < 1 || count > MostVertices) {
        error = "no Mesh with vertices";
        return std::nullopt;
    }
    const size_t wanted = static_cast<size_t>(count) * 3;
    for (++i; i < tokens.size() && numbers.size() < wanted; ++i) {
        if (tokens[i] == ";" || tokens[i] == ",") continue;
        float value = 0;
        if (!Number(tokens[i], value)) break;
        numbers.push_back(value);
    }
    // Every coordinate ends with ";": without it the last number may have been cut short.
    if (numbers.size() < wanted || i >= tokens.size() || tokens[i] != ";") {
        error = "the Mesh's vertex list is incomplete";
        return std::nullopt;
    }
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    float bottom = left, top = right;
    for (size_t v = 0; v < wanted; v += 3) {
        left = std::min(left, numbers[v]);
        right = std::max(right, numbers[v]);
        bottom = std::min(bottom, numbers[v + 1]);
        top = std::max(top, numbers[v + 1]);
    }
    if (right - left <= 0 || top - bottom <= 0) {
        error = "the Mesh has no area";
        return std::nullopt;
    }
    // Coordinates near the float's limits can span more than a float holds.
    if (!std::isfinite(right - left) || !std::isfinite(top - bottom)) {
        error = "the Mesh is too large";
        return std::nullopt;
    }
    return TMeshBounds{right - left, top - bottom};
}
