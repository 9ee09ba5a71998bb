// The saved game: the running game written to four of the player's files ("data", or the
// player's own folder when installed: platform/player_path.h) just before the program
// restarts itself, and read back by the new instance so play goes on where it stopped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bytes/byte_codec.h"

// "data\game.dat": the game object's own values.
struct TGameRecord {
    int32_t Level = 0;
    int32_t Score = 0;
    uint8_t Lives = 0;
    uint8_t TrackKind = 0;
    long double OriginX = 0;
    long double OriginY = 0;
    int32_t NewRecordRank = 0;  // carried across the restart, unused during play

    bool operator==(const TGameRecord&) const = default;
};

// "data\eggs.dat": one per egg of the chain, front egg first.
struct TEggRecord {
    uint8_t Color = 0;
    uint8_t Frame = 0;
    double ScreenX = 0;  // written for completeness; the sprite's place follows from the grid
    double ScreenY = 0;
    int32_t GridX = 0;
    int32_t GridY = 0;
    uint8_t Direction = 0;
    uint8_t Speed = 0;
    int32_t State = 0;
    bool Hatching = false;
    bool Hatched = false;
    bool Reversing = false;
    bool HasBonus = false;  // written, not restored: a bonus offer does not survive a restart
    uint8_t BonusKind = 0;

    bool operator==(const TEggRecord&) const = default;
};

// "data\chick.dat": one per hen present, slots in ascending order.
struct THenRecord {
    bool Laying = false;
    double X = 0;
    double Y = 0;
    long double LastFrameTime = 0;  // written, not restored: the clock of the new run differs
    int32_t EggIndex = 0;

    bool operator==(const THenRecord&) const = default;
};

// "data\mis.dat": the shot egg. A resumed game reloads it, so its values have no lasting effect.
struct TMissileRecord {
    uint8_t Color = 0;
    double X = 0;
    double Y = 0;
    bool Loaded = false;
    bool Spent = false;
    long double TickInterval = 0;  // written, not restored
    long double LastTick = 0;      // written, not restored
    long double Direction = 0;

    bool operator==(const TMissileRecord&) const = default;
};

struct TSavedGame {
    TGameRecord Game;
    std::vector<TEggRecord> Eggs;
    std::vector<THenRecord> Hens;
    TMissileRecord Missile;

    bool operator==(const TSavedGame&) const = default;
};

inline constexpr size_t GameRecordSize = 48;
inline constexpr size_t EggRecordSize = 48;
inline constexpr size_t HenRecordSize = 40;
inline constexpr size_t MissileRecordSize = 80;

// More records than any game makes; a longer file is taken as damaged, never allocated.
inline constexpr size_t MaxSavedEggs = 4096;
inline constexpr size_t MaxSavedHens = 4096;

// Each Encode appends exactly one record, padding as zeros; each Decode reads one record and
// leaves the reader failed when fewer bytes remain.
void EncodeGameRecord(TByteWriter& writer, const TGameRecord& record);
TGameRecord DecodeGameRecord(TByteReader& reader);
void EncodeEggRecord(TByteWriter& writer, const TEggRecord& record);
TEggRecord DecodeEggRecord(TByteReader& reader);
void EncodeHenRecord(TByteWriter& writer, const THenRecord& record);
THenRecord DecodeHenRecord(TByteReader& reader);
void EncodeMissileRecord(TByteWriter& writer, const TMissileRecord& record);
TMissileRecord DecodeMissileRecord(TByteReader& reader);

// Replaces "data\game.dat", "data\eggs.dat", "data\chick.dat" and "data\mis.dat", in that
// order, each atomically. Stops at the first file that cannot be written: false, with the
// file and the reason in error.
bool WriteSavedGame(const TSavedGame& saved, std::string& error);

enum class TSavedGameRead {
    Good,
    Damaged,  // a file is missing or not a whole number of its records; nothing was changed on disk
};

// Reads the four files back. On Damaged, problem names the file and what is wrong with it
// ("data/eggs.dat is missing"), and saved is unspecified. The files are left in place either way (see
// SetSavedGameAside).
TSavedGameRead ReadSavedGame(TSavedGame& saved, std::string& problem);

// Renames each of the four files that exists to <file>.bad (replacing an older one), so a saved
// game that could not be resumed is kept for the player rather than lost.
void SetSavedGameAside();

// The saved game's four files go to (and are read from) folder's "data" instead of the player's
// files, until it is called again with an empty folder: a game played back saves and loads there.
void KeepSavedGameIn(const std::string& folder);
