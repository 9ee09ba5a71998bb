// Exported operations: sound effects and the module player.
#include "engine/system/basics/missing_files.h"
#include "engine/system/exports/engine_state.h"
#include "engine/system/exports/exports.h"
#include "platform/game_path.h"

// A null file name becomes the empty name; the second argument is ignored.
int iSoundCreate(const char* file, int) { return Engine().sounds.Create(file ? file : ""); }

void iSoundPlayNow(int sound, int) { Engine().sounds.PlayNow(sound); }

void iSoundPlay(int sound, int loops) { Engine().sounds.Play(sound, loops); }

void iSoundStop(int sound, int) { Engine().sounds.Stop(sound); }

// The name is resolved as a game path first; a missing or unreadable module is reported and gives
// 0.
int SongLoadFromFile(const char* file) {
    const std::string path = ResolveGamePath(file ? file : "");
    auto song = TModuleSong::Load(path);
    if (!song) {
        ReportUnreadableFile("song", path, "missing or not a module");
        return 0;
    }
    return Engine().songs.Add(std::move(song));
}

// The game has no resources to load songs from.
int SongLoadFromResource(const char*) { return 0; }

// An unknown handle does nothing.
void SongPlay(int song) {
    TEngineState& engine = Engine();
    if (auto* found = engine.songs.Find(song)) engine.music.Play(found->get());
}

int SongGetOrder(int song) {
    const auto* found = Engine().songs.Find(song);
    return found ? (*found)->Order() : 0;
}

// The player forgets the song before the table frees it, so the music never refers to a freed
// song; an unknown handle does nothing.
void SongFree(int song) {
    TEngineState& engine = Engine();
    if (auto* found = engine.songs.Find(song)) {
        engine.music.Forget(found->get());
        engine.songs.Remove(song);
    }
}
