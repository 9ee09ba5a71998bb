// Binding SDL_mixer's calls by name.
#include "engine/system/audio/mixer_library.h"

#include <SDL.h>

namespace {

#ifndef _WIN32
// The versioned file name of SDL2_mixer's shared library, loaded at run time.
constexpr const char* MixerLibrary = "libSDL2_mixer-2.0.so.0";

// Looks up one exported name and stores it as the pointer type of the field passed in. Returns
// false when the name is not found.
template <typename Call>
bool Bind(void* library, const char* name, Call& call) {
    call = reinterpret_cast<Call>(SDL_LoadFunction(library, name));
    return call != nullptr;
}
#endif

// Only Mixer's static initialiser calls this, so it runs once.
TMixerCalls* Bound() {
    static TMixerCalls calls;
#ifdef _WIN32
    // On Windows the functions are linked in, so the table is filled with their addresses and this
    // branch cannot fail.
    calls = {&Mix_OpenAudioDevice, &Mix_AllocateChannels, &Mix_QuerySpec, &Mix_HookMusic, &Mix_LoadWAV_RW,
             &Mix_FreeChunk,       &Mix_PlayChannelTimed, &Mix_Playing,   &Mix_GetChunk,  &Mix_HaltChannel};
    return &calls;
#else
    // Kept loaded for the rest of the process: the audio thread may still be in it at exit.
    void* library = SDL_LoadObject(MixerLibrary);
    if (!library) return nullptr;
    // The && chain stops at the first name not found and leaves the later fields null.
    const bool bound =
        Bind(library, "Mix_OpenAudioDevice", calls.OpenAudioDevice) &&
        Bind(library, "Mix_AllocateChannels", calls.AllocateChannels) &&
        Bind(library, "Mix_QuerySpec", calls.QuerySpec) && Bind(library, "Mix_HookMusic", calls.HookMusic) &&
        Bind(library, "Mix_LoadWAV_RW", calls.LoadWAV_RW) &&
        Bind(library, "Mix_FreeChunk", calls.FreeChunk) &&
        Bind(library, "Mix_PlayChannelTimed", calls.PlayChannelTimed) &&
        Bind(library, "Mix_Playing", calls.Playing) && Bind(library, "Mix_GetChunk", calls.GetChunk) &&
        Bind(library, "Mix_HaltChannel", calls.HaltChannel);
    // When any call is missing, callers get null and never see a partly bound table.
    return bound ? &calls : nullptr;
#endif
}

}  // namespace

// C++ runs this initialiser once, even when first calls happen at the same time. The library is
// therefore loaded at most once, and a failure is returned to every later call.
const TMixerCalls* Mixer() {
    static const TMixerCalls* const calls = Bound();
    return calls;
}
