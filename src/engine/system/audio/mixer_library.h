// SDL_mixer, bound when audio is first opened rather than when the engine is loaded: on Linux it
// brings in some forty libraries (synthesizers, sound servers, their helpers) that took about
// 10 ms of every start before the first picture. On Windows the engine links it as before, so
// that the folder of the game holds its DLL.
#pragma once

#include <SDL_mixer.h>

// The few SDL_mixer calls the engine makes.
struct TMixerCalls {
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_HookMusic) HookMusic = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_GetChunk) GetChunk = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
};

// The calls, bound on the first call (loading the library); null when the library or one of
// the calls cannot be found (SDL's error says why), and every call after that.
const TMixerCalls* Mixer();
