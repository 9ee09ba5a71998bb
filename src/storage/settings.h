// The player's settings: display mode, sound and music switches, the additional text and the
// boss key. Stored as the 20-byte record of "data\settings.dat".
#pragma once

#include <cstdint>
#include <string>

#include "bytes/byte_codec.h"

struct TSettings {
    bool Windowed = true;
    bool SoundOn = true;
    bool MusicOn = true;
    std::string AddText;    // at most 10 characters, in the game's encoding
    uint16_t BossKey = 88;  // F12
    bool BossShift = false;
    bool BossAlt = false;
    bool BossCtrl = false;

    bool operator==(const TSettings&) const = default;
};

inline constexpr size_t SettingsRecordSize = 20;
inline constexpr size_t AddTextCapacity = 10;

TBytes EncodeSettings(const TSettings& settings);
TSettings DecodeSettings(const TBytes& bytes);  // bytes holds at least SettingsRecordSize
