// The exit screen's layout "wdata\config.ini" on any text a player or another program could leave
// there, with a folder that holds the pictures under "wdata" and the link files: the buttons
// read are never more than the count asks, and a layout called whole is whole.
#include <algorithm>
#include <string>
#include <string_view>

#include "exitscreen/exit_config.h"
#include "fuzz_support.h"

namespace {

bool InTheFolder(const std::string& name) { return name.starts_with("wdata\\") || name.ends_with(".url"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TExitConfig config = ParseExitConfig(text, InTheFolder);
    const size_t asked = static_cast<size_t>(std::max(config.ButtonCount, 0));
    FUZZ_CHECK(config.Buttons.size() <= asked, "more buttons than the layout asks for");
    if (!config.Valid) return 0;
    FUZZ_CHECK(config.Buttons.size() == asked, "a whole layout without all its buttons");
    FUZZ_CHECK(InTheFolder(config.BackgroundPath), "a whole layout whose background is missing");
    for (size_t i = 0; i < config.Buttons.size(); i++) {
        const TButtonConfig& button = config.Buttons[i];
        const bool exit = i + 1 == config.Buttons.size();
        FUZZ_CHECK((button.Action == ExitAction) == exit, "the exit button is not the last one");
        for (const std::string* picture :
             {&button.NormalPicture, &button.HoverPicture, &button.DisabledPicture})
            FUZZ_CHECK(InTheFolder(*picture), "a whole layout with a missing picture");
    }
    return 0;
}
