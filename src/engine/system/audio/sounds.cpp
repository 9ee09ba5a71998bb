// Loading and playing sound effects through SDL_mixer.
#include "engine/system/audio/sounds.h"

#include <filesystem>
#include <string>

#include "engine/system/audio/audio_device.h"
#include "engine/system/audio/sound_log.h"
#include "engine/system/basics/missing_files.h"
#include "platform/game_path.h"

namespace {

// A channel counts only when it is playing and its chunk is this one. A channel that has finished
// may still hold the chunk.
bool PlayingOn(int channel, const Mix_Chunk* chunk) {
    return Mixer()->Playing(channel) && Mixer()->GetChunk(channel) == chunk;
}

}  // namespace

// Every name gets a handle, even a missing or unloadable file. The game can then play and stop it
// as usual, and the sound is just absent.
int TSounds::Create(std::string_view name) {
    TSound sound;
    sound.name = std::string(name);
    const std::string path = ResolveGamePath(name);
    if (!std::filesystem::is_regular_file(path)) {
        ReportUnreadableFile("sound", path, "no such file");
    } else if (AudioOpen()) {
        // The 1 makes the mixer close the file stream once it has read it.
        sound.chunk.reset(Mixer()->LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1));
        if (!sound.chunk) ReportUnreadableFile("sound", path, Mix_GetError());
    }
    return sounds.Add(std::move(sound));
}

// The call is logged even for a silent sound, so the log shows what the game asked for.
void TSounds::PlayNow(int handle) {
    const TSound* sound = sounds.Find(handle);
    if (sound) LogSoundCall("play", sound->name);
    // Channel -1 takes the first free channel, loops 0 plays once, and ticks -1 sets no time
    // limit.
    if (sound && sound->chunk) Mixer()->PlayChannelTimed(-1, sound->chunk.get(), 0, -1);
}

void TSounds::Play(int handle, int loops) {
    const TSound* sound = sounds.Find(handle);
    if (sound) LogSoundCall("loop", sound->name);
    if (!sound || !sound->chunk) return;
    // AllocateChannels(-1) only asks for the channel count; it does not change it.
    const int channels = Mixer()->AllocateChannels(-1);
    for (int channel = 0; channel < channels; ++channel) {
        // If any channel is already playing this chunk, the request is dropped, so repeated calls
        // do not pile up copies.
        if (PlayingOn(channel, sound->chunk.get())) return;
    }
    // Any negative loops value becomes -1, the mixer's endless loop.
    Mixer()->PlayChannelTimed(-1, sound->chunk.get(), loops < 0 ? -1 : loops, -1);
}

void TSounds::Stop(int handle) {
    const TSound* sound = sounds.Find(handle);
    if (sound) LogSoundCall("stop", sound->name);
    if (!sound || !sound->chunk) return;
    const int channels = Mixer()->AllocateChannels(-1);
    for (int channel = 0; channel < channels; ++channel) {
        // Halts every channel playing this sound, not only the first one found.
        if (PlayingOn(channel, sound->chunk.get())) Mixer()->HaltChannel(channel);
    }
}

void TSounds::Clear() {
    // A chunk must not be freed while a channel plays it.
    if (sounds.Size() > 0 && AudioOpen()) Mixer()->HaltChannel(-1);
    // Destroying the entries frees each chunk through TChunkDeleter.
    sounds.Clear();
}
