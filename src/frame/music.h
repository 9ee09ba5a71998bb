// The music: the menu song "1" and the game song "2", played from their module files and
// started again from the top each time they wrap round.
#pragma once

#include <string>

// Plays "sound\<name>.xm" from its start when music is on (fromResource: there are none);
// with music off the current song, if any, plays on.
void PlayMusic(const std::string& name, bool fromResource = false);
void StopMusic();

// Once a frame: a song that has wrapped to its start is reloaded, and the scene's song plays
// from the top.
void KeepMusicLooping();
