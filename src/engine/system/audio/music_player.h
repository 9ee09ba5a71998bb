// Plays one module at a time through SDL_mixer's music hook, beside the sound effects. The
// hook runs on the audio thread; the song it renders is only changed under the lock, so libxmp
// is never called from two threads at once.
#pragma once

#include <SDL_stdinc.h>

#include <mutex>

#include "engine/system/audio/module_song.h"

class TMusicPlayer {
public:
    // Starts song from its beginning in place of the one playing (a no-op without audio).
    void Play(TModuleSong* song);
    // The song must not be rendered any more (it is about to be freed).
    void Forget(TModuleSong* song);

    // The body of the music hook: fills stream with the current song or silence.
    void Fill(Uint8* stream, int bytes);

private:
    static void Hook(void* player, Uint8* stream, int bytes);

    std::mutex lock;
    TModuleSong* current = nullptr;
    bool hooked = false;
};
