// Sound effects: WAV files played on the mixer's channels, next to the music.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/system/audio/mixer_library.h"
#include "engine/system/basics/handle_table.h"

struct TChunkDeleter {
    // Chunks are only made once the mixer is bound.
    void operator()(Mix_Chunk* chunk) const { Mixer()->FreeChunk(chunk); }
};

struct TSound {
    std::unique_ptr<Mix_Chunk, TChunkDeleter> chunk;  // none: a silent sound
    std::string name;                                 // as the game named it
};

class TSounds {
public:
    // A sound from a game file name. Without audio, or when the file cannot be read (reported
    // once), the sound is silent.
    int Create(std::string_view name);
    // Plays once now; a sound may overlap itself.
    void PlayNow(int sound);
    // Plays looping (loops < 0) or loops + 1 times; a sound already playing is left to play.
    void Play(int sound, int loops);
    void Stop(int sound);
    // Every sound stops and goes (a new engine start).
    void Clear();

private:
    THandleTable<TSound> sounds;
};
