// The settings record: offsets 0 Windowed, 1 SoundOn, 2 MusicOn, 3 AddText (length + 10),
// 14 BossKey (u16), 16 BossShift, 17 BossAlt, 18 BossCtrl, 19 padding.
#include "storage/settings.h"

TBytes EncodeSettings(const TSettings& settings) {
    TByteWriter writer;
    writer.Bool(settings.Windowed);
    writer.Bool(settings.SoundOn);
    writer.Bool(settings.MusicOn);
    // AddText takes a length byte plus 10 characters, at offsets 3 to 13, so BossKey lands at 14.
    writer.ShortString(settings.AddText, AddTextCapacity);
    writer.U16(settings.BossKey);
    writer.Bool(settings.BossShift);
    writer.Bool(settings.BossAlt);
    writer.Bool(settings.BossCtrl);
    // This single zero brings the record to SettingsRecordSize, 20 bytes.
    writer.Zeros(1);
    return writer.Bytes();
}

TSettings DecodeSettings(const TBytes& bytes) {
    TByteReader reader(bytes);
    TSettings settings;
    settings.Windowed = reader.Bool();
    settings.SoundOn = reader.Bool();
    settings.MusicOn = reader.Bool();
    settings.AddText = reader.ShortString(AddTextCapacity);
    settings.BossKey = reader.U16();
    settings.BossShift = reader.Bool();
    settings.BossAlt = reader.Bool();
    // The trailing padding byte is never read, so decoding consumes 19 bytes.
    settings.BossCtrl = reader.Bool();
    return settings;
}
