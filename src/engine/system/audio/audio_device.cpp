// Opening SDL_mixer once.
#include "engine/system/audio/audio_device.h"

#include <SDL.h>

#include <string>

#include "engine/system/audio/mixer_library.h"
#include "engine/system/basics/missing_files.h"

namespace {

// The rate asked for. SDL_AUDIO_ALLOW_FREQUENCY_CHANGE lets the device take another rate, and
// AudioFormat then reports that rate.
constexpr int WantedRate = 44100;
constexpr int BufferFrames = 1024;  // about 23 ms at 44.1 kHz
constexpr int EffectChannels = 32;  // a sound may overlap itself many times

// AudioOpen and AudioFormat share this state. Once tried is set, every later call returns the
// first call's result, so a failed open is never tried again.
struct TAudioState {
    bool tried = false;
    bool open = false;
    TAudioFormat format;
};

// The state is a function-local static, made on the first call.
TAudioState& State() {
    static TAudioState state;
    return state;
}

}  // namespace

bool AudioOpen() {
    TAudioState& state = State();
    // Calls after the first return at once, whether the first one succeeded or failed.
    if (state.tried) return state.open;
    state.tried = true;
    const TMixerCalls* mixer = Mixer();
    if (!mixer) {
        ReportOnce(std::string("no mixer, going on silently: ") + SDL_GetError());
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ReportOnce(std::string("no audio, going on silently: ") + SDL_GetError());
        return false;
    }
    // 16-bit stereo is what the module player renders; only the rate may differ.
    if (mixer->OpenAudioDevice(WantedRate, AUDIO_S16SYS, 2, BufferFrames, nullptr,
                               SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        ReportOnce(std::string("no audio device, going on silently: ") + Mix_GetError());
        // This balances the SDL_InitSubSystem above.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mixer->AllocateChannels(EffectChannels);
    Uint16 sampleFormat = 0;
    // Reads the rate and channel count the device really got. The sample format is read but not
    // kept.
    mixer->QuerySpec(&state.format.rate, &sampleFormat, &state.format.channels);
    state.open = true;
    return true;
}

// Until AudioOpen succeeds, this returns TAudioFormat's defaults.
TAudioFormat AudioFormat() { return State().format; }
