// Reading the exit screen's layout file.
#include "exitscreen/exit_config.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>

#include "platform/game_path.h"
#include "storage/record_file.h"

namespace {

// A 32-bit decimal integer with an optional sign, nothing else around it.
bool ParseInt32(std::string_view piece, int32_t& value) {
    size_t at = 0;
    bool negative = false;
    if (at < piece.size() && (piece[at] == '+' || piece[at] == '-')) negative = piece[at++] == '-';
    if (at == piece.size()) return false;
    int64_t magnitude = 0;
    for (; at < piece.size(); at++) {
        if (piece[at] < '0' || piece[at] > '9') return false;
        magnitude = magnitude * 10 + (piece[at] - '0');
        if (magnitude > int64_t{std::numeric_limits<int32_t>::max()} + 1) return false;
    }
    const int64_t result = negative ? -magnitude : magnitude;
    if (result > std::numeric_limits<int32_t>::max()) return false;
    value = static_cast<int32_t>(result);
    return true;
}

// The file's lines one by one; once anything is wrong, every later read fails too.
class TConfigReader {
public:
    TConfigReader(std::string_view text, bool& valid, const TGameFileExists& fileExists)
        : Text(text), Valid(valid), FileExists(fileExists) {}

    // The next line without its leading spaces; empty (and not valid) past the end.
    std::string ReadText() {
        if (AtEnd() || !Valid) {
            Valid = false;
            return "";
        }
        return std::string(NextLine());
    }

    // A line of numbers split at single spaces: two spaces leave an empty piece, which reads 0
    // and spoils the file, as does a missing piece. Past the end nothing is stored.
    void ReadNumbers(std::initializer_list<int32_t*> targets) {
        if (AtEnd() || !Valid) {
            Valid = false;
            return;
        }
        const std::string_view line = NextLine();
        if (line.empty()) Valid = false;
        size_t at = 0;
        for (int32_t* target : targets) {
            std::string_view piece;
            if (at < line.size()) {
                const size_t space = line.find(' ', at);
                const size_t end = space == std::string_view::npos ? line.size() : space;
                piece = line.substr(at, end - at);
                at = end + 1;
            }
            if (!ParseInt32(piece, *target)) {
                *target = 0;
                Valid = false;
            }
        }
    }

    // The file gives x y width height.
    void ReadRect(TPixelRect& rect) { ReadNumbers({&rect.X, &rect.Y, &rect.Width, &rect.Height}); }

    // A text line that must name an existing game file.
    std::string ReadExistingFile() {
        std::string name = ReadText();
        if (name.empty() || !FileExists(name)) Valid = false;
        return name;
    }

private:
    bool AtEnd() const { return Position >= Text.size(); }

    // A line ends at LF; the CR of a CR LF end is not part of it.
    std::string_view NextLine() {
        const size_t newline = Text.find('\n', Position);
        const size_t end = newline == std::string_view::npos ? Text.size() : newline;
        std::string_view line = Text.substr(Position, end - Position);
        Position = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t first = line.find_first_not_of(' ');
        return first == std::string_view::npos ? std::string_view() : line.substr(first);
    }

    std::string_view Text;
    size_t Position = 0;
    bool& Valid;
    const TGameFileExists& FileExists;
};

TButtonConfig ReadLinkButton(TConfigReader& reader) {
    TButtonConfig button;
    reader.ReadRect(button.HoverRect);
    reader.ReadRect(button.NormalRect);
    button.NormalPicture = reader.ReadExistingFile();
    button.HoverPicture = reader.ReadExistingFile();
    button.Action = reader.ReadExistingFile();
    // A link is never disabled: its disabled look is its normal one.
    button.DisabledRect = button.NormalRect;
    button.DisabledPicture = button.NormalPicture;
    return button;
}

TButtonConfig ReadExitButton(TConfigReader& reader) {
    TButtonConfig button;
    reader.ReadRect(button.HoverRect);
    reader.ReadRect(button.NormalRect);
    reader.ReadRect(button.DisabledRect);
    button.NormalPicture = reader.ReadExistingFile();
    button.HoverPicture = reader.ReadExistingFile();
    button.DisabledPicture = reader.ReadExistingFile();
    button.Action = ExitAction;
    return button;
}

}  // namespace

TExitConfig ParseExitConfig(std::string_view text, const TGameFileExists& fileExists) {
    TExitConfig config;
    TConfigReader reader(text, config.Valid, fileExists);
    reader.ReadNumbers({&config.ButtonCount});
    config.BackgroundPath = reader.ReadExistingFile();
    // Stopping at the first fault bounds the buttons by the file's length, whatever the count says.
    for (int32_t i = 0; i < config.ButtonCount && config.Valid; i++) {
        const bool last = i == config.ButtonCount - 1;
        config.Buttons.push_back(last ? ReadExitButton(reader) : ReadLinkButton(reader));
    }
    reader.ReadNumbers({&config.CountdownX, &config.CountdownY});
    reader.ReadNumbers({&config.CountdownStart});
    // Bytes keep the low eight bits of a number outside 0..255.
    int32_t red = 0, green = 0, blue = 0;
    reader.ReadNumbers({&red, &green, &blue});
    config.CountdownColor = {static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                             static_cast<uint8_t>(blue)};
    config.CountdownSizeGiven = reader.ReadText() == "TRUE";
    if (config.CountdownSizeGiven) {
        reader.ReadNumbers({&config.CountdownSize});
    } else {
        // Without a size the digit fills four tenths of the exit button's height.
        const int32_t height = config.Buttons.empty() ? 0 : config.Buttons.back().NormalRect.Height;
        config.CountdownSize = static_cast<int32_t>(std::trunc(0.4L * height));
    }
    return config;
}

std::optional<TExitConfig> ReadExitConfig() {
    const std::string path = ResolveGamePath(ExitConfigFile);
    if (!FileExists(path)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        TExitConfig unreadable;
        unreadable.Valid = false;
        return unreadable;
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return ParseExitConfig(text, [](const std::string& name) { return FileExists(ResolveGamePath(name)); });
}
