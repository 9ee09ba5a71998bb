// The tests' virtual pad: SDL's virtual joystick with a standard controller's buttons and axes,
// driven from a file of commands read on from where the last frame stopped.
#include "engine/system/input/virtual_pad.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// The buttons a standard controller has, A to the D-pad's right, in SDL's order; the axes, all.
constexpr int ButtonCount = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;

struct TVirtualPad {
    std::FILE* commands = nullptr;
    std::string unread;  // the start of a line not yet ended
    SDL_Joystick* joystick = nullptr;
    long waitFrames = 0;
};

TVirtualPad& Pad() {
    static TVirtualPad pad;
    return pad;
}

void Attach(TVirtualPad& pad) {
    if (pad.joystick) return;
    const int index =
        SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, ButtonCount, 0);
    if (index < 0 || !(pad.joystick = SDL_JoystickOpen(index))) {
        std::fprintf(stderr, "virtual pad: %s\n", SDL_GetError());
    }
}

void Detach(TVirtualPad& pad) {
    if (!pad.joystick) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad.joystick);
    SDL_JoystickClose(pad.joystick);
    pad.joystick = nullptr;
    for (int index = 0; index < SDL_NumJoysticks(); index++) {
        if (SDL_JoystickGetDeviceInstanceID(index) == id) {
            SDL_JoystickDetachVirtual(index);
            return;
        }
    }
}

// Carries out one line; false when it cannot be read.
bool Run(TVirtualPad& pad, const std::string& line) {
    std::istringstream words(line);
    std::string verb, name;
    long value = 0;
    words >> verb;
    if (verb.empty()) return true;
    if (verb == "plug") {
        Attach(pad);
        return true;
    }
    if (verb == "unplug") {
        Detach(pad);
        return true;
    }
    if (verb == "wait") {
        if (!(words >> value) || value < 0) return false;
        pad.waitFrames = value;
        return true;
    }
    if (!(words >> name >> value)) return false;
    if (!pad.joystick) return true;  // unplugged: the line has nothing to act on
    if (verb == "button") {
        const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
        if (button == SDL_CONTROLLER_BUTTON_INVALID || button >= ButtonCount) return false;
        return SDL_JoystickSetVirtualButton(pad.joystick, button, value != 0 ? 1 : 0) == 0;
    }
    if (verb == "axis") {
        const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
        if (axis == SDL_CONTROLLER_AXIS_INVALID || value < -32768 || value > 32767) return false;
        return SDL_JoystickSetVirtualAxis(pad.joystick, axis, static_cast<Sint16>(value)) == 0;
    }
    return false;
}

}  // namespace

void StartVirtualPad() {
    TVirtualPad& pad = Pad();
    const char* path = SDL_getenv("COOPWARD_TEST_VIRTUAL_PAD");
    if (pad.commands || !path || !*path) return;
    pad.commands = std::fopen(path, "rb");
    if (!pad.commands) {
        std::fprintf(stderr, "virtual pad: cannot read %s\n", path);
        return;
    }
    // A program started again (a restart) takes only the lines written after its own start.
    std::fseek(pad.commands, 0, SEEK_END);
    Attach(pad);
}

void StepVirtualPad() {
    TVirtualPad& pad = Pad();
    if (!pad.commands) return;
    if (pad.waitFrames > 0 && --pad.waitFrames > 0) return;
    char buffer[4096];
    std::clearerr(pad.commands);
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pad.commands)) > 0) pad.unread.append(buffer, got);
    size_t end = 0;
    while (pad.waitFrames == 0 && (end = pad.unread.find('\n')) != std::string::npos) {
        const std::string line = pad.unread.substr(0, end);
        pad.unread.erase(0, end + 1);
        if (!Run(pad, line)) std::fprintf(stderr, "virtual pad: cannot carry out \"%s\"\n", line.c_str());
    }
}
