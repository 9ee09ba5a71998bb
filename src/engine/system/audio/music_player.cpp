// Handing songs to the audio thread.
#include "engine/system/audio/music_player.h"

#include <cstring>

#include "engine/system/audio/audio_device.h"
#include "engine/system/audio/mixer_library.h"

void TMusicPlayer::Play(TModuleSong* song) {
    // Without a song or an audio device, nothing changes and the current song keeps playing.
    if (!song || !AudioOpen()) return;
    {
        // Start resets libxmp's player, so it must not overlap a Render running on the audio
        // thread.
        std::lock_guard<std::mutex> guard(lock);
        song->Start(AudioFormat().rate);
        current = song;
    }
    // The hook is installed once; later songs are swapped only through current.
    if (!hooked) {
        Mixer()->HookMusic(Hook, this);
        hooked = true;
    }
}

void TMusicPlayer::Forget(TModuleSong* song) {
    std::lock_guard<std::mutex> guard(lock);
    if (current == song) current = nullptr;
}

// Runs on the audio thread through Hook. Holding the lock stops Play and Forget from changing
// current in the middle of a render.
void TMusicPlayer::Fill(Uint8* stream, int bytes) {
    std::lock_guard<std::mutex> guard(lock);
    if (current) {
        current->Render(reinterpret_cast<int16_t*>(stream), bytes);
    } else {
        std::memset(stream, 0, static_cast<size_t>(bytes));
    }
}

// Turns SDL_mixer's C callback, with its user pointer, back into a call on the player given to
// HookMusic.
void TMusicPlayer::Hook(void* player, Uint8* stream, int bytes) {
    static_cast<TMusicPlayer*>(player)->Fill(stream, bytes);
}
