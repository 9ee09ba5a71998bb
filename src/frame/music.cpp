// The song handle and the order position seen in the previous frame live in the shared state.
#include "frame/music.h"

#include "engine/engine.h"
#include "state/program_state.h"

void PlayMusic(const std::string& name, bool fromResource) {
    if (!Settings.MusicOn) return;
    SongOrder = 0;
    if (Song != 0) SongFree(Song);
    Song = fromResource ? SongLoadFromResource(name.c_str())
                        : SongLoadFromFile(("sound\\" + name + ".xm").c_str());
    if (Song != 0) SongPlay(Song);
}

void StopMusic() {
    if (Song != 0) SongFree(Song);
    Song = 0;
}

void KeepMusicLooping() {
    if (Song == 0) return;
    const int order = SongGetOrder(Song);
    if (order == 0 && SongOrder != 0) {
        PlayMusic(MenuScene ? "1" : "2");
    } else {
        SongOrder = order;
    }
}
