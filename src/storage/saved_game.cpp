// The four saved-game records side by side with their offsets, and the files' writing, reading
// and setting aside. Extended and double values sit on 8-byte boundaries, so the records hold
// padding, written as zeros and never read.
#include "storage/saved_game.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/game_path.h"
#include "platform/player_path.h"
#include "storage/record_file.h"

namespace {

const char* const GameName = "data\\game.dat";
const char* const EggsName = "data\\eggs.dat";
const char* const HensName = "data\\chick.dat";
const char* const MissileName = "data\\mis.dat";

// This is a function-local static, so it starts empty without any initialisation order. Empty
// means the player's files; KeepSavedGameIn sets it.
std::string& OtherFolder() {
    static std::string folder;
    return folder;
}

// The saved game's file of that name: the player's, or in the folder it is kept in instead.
std::string SavedGamePath(const char* name) {
    if (OtherFolder().empty()) return ResolvePlayerPath(name);
    return ResolvePathIn(OtherFolder(), name);
}

// Where the file of that name is, as the player is told it.
std::string Shown(const char* name) { return ShownPlayerPath(SavedGamePath(name)); }

std::string Trouble(const char* name, const std::string& what) { return Shown(name) + " " + what; }

// Only Missing or Damaged writes problem; Good leaves it as it was.
bool Readable(const char* name, TRecordRead read, const std::string& why, std::string& problem) {
    if (read == TRecordRead::Missing) problem = Trouble(name, "is missing");
    if (read == TRecordRead::Damaged) problem = Trouble(name, "is damaged: " + why);
    return read == TRecordRead::Good;
}

// The one record of a file that holds exactly one (anything after it is ignored, never read).
bool ReadOneRecord(const char* name, size_t recordSize, TBytes& bytes, std::string& problem) {
    std::string why;
    // ReadRecordFile keeps only the first recordSize bytes, so a longer file still reads as Good.
    return Readable(name, ReadRecordFile(SavedGamePath(name), recordSize, bytes, &why), why, problem);
}

// A file of records until its end: a whole number of them, and at most maxRecords (a longer
// file is refused without reading more than that).
bool ReadRecords(const char* name, size_t recordSize, size_t maxRecords, TBytes& bytes,
                 std::string& problem) {
    std::string why;
    // The limit is in bytes. For eggs, 4096 * 48 gives 196608.
    const TRecordRead read = ReadWholeFile(SavedGamePath(name), maxRecords * recordSize, bytes, &why);
    // The count-based reason replaces the reader's own one only when the bytes left behind exceed
    // the limit.
    if (read == TRecordRead::Damaged && bytes.size() > maxRecords * recordSize)
        why = "it holds more than " + std::to_string(maxRecords) + " records";
    if (!Readable(name, read, why, problem)) return false;
    // A 100-byte eggs file fails here: 100 % 48 leaves 4. An empty file passes as zero records.
    if (bytes.size() % recordSize != 0) {
        problem =
            Trouble(name, "is damaged: " + std::to_string(bytes.size()) +
                              " bytes are not a whole number of records of " + std::to_string(recordSize));
        return false;
    }
    return true;
}

bool WriteOne(const char* name, const TByteWriter& writer, std::string& error) {
    if (WriteFileAtomically(SavedGamePath(name), writer.Bytes(), error)) return true;
    // A problem with the player's folder, when there is one, is reported instead of the write's
    // own reason.
    const std::string folder = PlayerFolderProblem();
    error = Shown(name) + ": " + (folder.empty() ? error : folder);
    return false;
}

}  // namespace

// Offsets 0 Level, 4 Score, 8 Lives, 9 TrackKind, 16 OriginX, 32 OriginY, 44 NewRecordRank.
void EncodeGameRecord(TByteWriter& writer, const TGameRecord& record) {
    writer.I32(record.Level);
    writer.I32(record.Score);
    writer.U8(record.Lives);
    writer.U8(record.TrackKind);
    // Padding after offset 10 moves OriginX to offset 16. Its 10 bytes and the next 6 zeros put
    // OriginY at 32. OriginY ends at 42, and 2 zeros put NewRecordRank at 44, for 48 bytes in all.
    writer.Zeros(6);
    writer.Ext80(record.OriginX);
    writer.Zeros(6);
    writer.Ext80(record.OriginY);
    writer.Zeros(2);
    writer.I32(record.NewRecordRank);
}

TGameRecord DecodeGameRecord(TByteReader& reader) {
    TGameRecord record;
    record.Level = reader.I32();
    record.Score = reader.I32();
    record.Lives = reader.U8();
    record.TrackKind = reader.U8();
    // Each Skip must match the encoder's Zeros, or every later field would be read from the wrong
    // offset.
    reader.Skip(6);
    record.OriginX = reader.Ext80();
    reader.Skip(6);
    record.OriginY = reader.Ext80();
    reader.Skip(2);
    record.NewRecordRank = reader.I32();
    return record;
}

// Offsets 0 Color, 1 Frame, 8 ScreenX, 16 ScreenY, 24 GridX, 28 GridY, 32 Direction, 33 Speed,
// 36 State, 40 Hatching, 41 Hatched, 42 Reversing, 43 HasBonus, 44 BonusKind.
void EncodeEggRecord(TByteWriter& writer, const TEggRecord& record) {
    writer.U8(record.Color);
    writer.U8(record.Frame);
    // The 6 zeros after two bytes align ScreenX to offset 8. The 2 zeros after Speed bring State
    // to 36, and the final 3 zeros end the record at 48.
    writer.Zeros(6);
    writer.F64(record.ScreenX);
    writer.F64(record.ScreenY);
    writer.I32(record.GridX);
    writer.I32(record.GridY);
    writer.U8(record.Direction);
    writer.U8(record.Speed);
    writer.Zeros(2);
    writer.I32(record.State);
    writer.Bool(record.Hatching);
    writer.Bool(record.Hatched);
    writer.Bool(record.Reversing);
    writer.Bool(record.HasBonus);
    writer.U8(record.BonusKind);
    writer.Zeros(3);
}

TEggRecord DecodeEggRecord(TByteReader& reader) {
    TEggRecord record;
    record.Color = reader.U8();
    record.Frame = reader.U8();
    reader.Skip(6);
    record.ScreenX = reader.F64();
    record.ScreenY = reader.F64();
    record.GridX = reader.I32();
    record.GridY = reader.I32();
    record.Direction = reader.U8();
    record.Speed = reader.U8();
    reader.Skip(2);
    record.State = reader.I32();
    record.Hatching = reader.Bool();
    record.Hatched = reader.Bool();
    record.Reversing = reader.Bool();
    record.HasBonus = reader.Bool();
    record.BonusKind = reader.U8();
    reader.Skip(3);
    return record;
}

// Offsets 0 Laying, 8 X, 16 Y, 24 LastFrameTime, 36 EggIndex.
void EncodeHenRecord(TByteWriter& writer, const THenRecord& record) {
    writer.Bool(record.Laying);
    // The Ext80 at 24 ends at 34, and 2 zeros align EggIndex to 36, giving the 40-byte
    // HenRecordSize.
    writer.Zeros(7);
    writer.F64(record.X);
    writer.F64(record.Y);
    writer.Ext80(record.LastFrameTime);
    writer.Zeros(2);
    writer.I32(record.EggIndex);
}

THenRecord DecodeHenRecord(TByteReader& reader) {
    THenRecord record;
    record.Laying = reader.Bool();
    reader.Skip(7);
    record.X = reader.F64();
    record.Y = reader.F64();
    record.LastFrameTime = reader.Ext80();
    reader.Skip(2);
    record.EggIndex = reader.I32();
    return record;
}

// Offsets 0 Color, 8 X, 16 Y, 24 Loaded, 25 Spent, 32 TickInterval, 48 LastTick, 64 Direction.
void EncodeMissileRecord(TByteWriter& writer, const TMissileRecord& record) {
    writer.U8(record.Color);
    writer.Zeros(7);
    writer.F64(record.X);
    writer.F64(record.Y);
    writer.Bool(record.Loaded);
    writer.Bool(record.Spent);
    // Each Ext80 takes 10 bytes plus 6 zeros, so the three land at 32, 48 and 64, and the last
    // padding ends the record at 80.
    writer.Zeros(6);
    writer.Ext80(record.TickInterval);
    writer.Zeros(6);
    writer.Ext80(record.LastTick);
    writer.Zeros(6);
    writer.Ext80(record.Direction);
    writer.Zeros(6);
}

TMissileRecord DecodeMissileRecord(TByteReader& reader) {
    TMissileRecord record;
    record.Color = reader.U8();
    reader.Skip(7);
    record.X = reader.F64();
    record.Y = reader.F64();
    record.Loaded = reader.Bool();
    record.Spent = reader.Bool();
    reader.Skip(6);
    record.TickInterval = reader.Ext80();
    reader.Skip(6);
    record.LastTick = reader.Ext80();
    reader.Skip(6);
    record.Direction = reader.Ext80();
    reader.Skip(6);
    return record;
}

// Files are written one by one. When a later one fails, the ones already replaced stay replaced
// and the rest keep their old contents.
bool WriteSavedGame(const TSavedGame& saved, std::string& error) {
    TByteWriter game;
    EncodeGameRecord(game, saved.Game);
    if (!WriteOne(GameName, game, error)) return false;

    TByteWriter eggs;
    // An empty chain writes a zero-length file, and reading accepts that as no eggs.
    for (const TEggRecord& egg : saved.Eggs) EncodeEggRecord(eggs, egg);
    if (!WriteOne(EggsName, eggs, error)) return false;

    TByteWriter hens;
    for (const THenRecord& hen : saved.Hens) EncodeHenRecord(hens, hen);
    if (!WriteOne(HensName, hens, error)) return false;

    TByteWriter missile;
    EncodeMissileRecord(missile, saved.Missile);
    return WriteOne(MissileName, missile, error);
}

TSavedGameRead ReadSavedGame(TSavedGame& saved, std::string& problem) {
    TBytes bytes;
    // One buffer serves all four reads in turn. Each file is decoded before the next read refills
    // the buffer.
    if (!ReadOneRecord(GameName, GameRecordSize, bytes, problem)) return TSavedGameRead::Damaged;
    TByteReader game(bytes);
    saved.Game = DecodeGameRecord(game);

    if (!ReadRecords(EggsName, EggRecordSize, MaxSavedEggs, bytes, problem)) return TSavedGameRead::Damaged;
    TByteReader eggs(bytes);
    saved.Eggs.clear();
    // ReadRecords has already checked that the size is a whole multiple, so this reserves exactly
    // the number of records the loop pushes.
    saved.Eggs.reserve(bytes.size() / EggRecordSize);
    while (eggs.Remaining() >= EggRecordSize) saved.Eggs.push_back(DecodeEggRecord(eggs));

    if (!ReadRecords(HensName, HenRecordSize, MaxSavedHens, bytes, problem)) return TSavedGameRead::Damaged;
    TByteReader hens(bytes);
    saved.Hens.clear();
    saved.Hens.reserve(bytes.size() / HenRecordSize);
    while (hens.Remaining() >= HenRecordSize) saved.Hens.push_back(DecodeHenRecord(hens));

    if (!ReadOneRecord(MissileName, MissileRecordSize, bytes, problem)) return TSavedGameRead::Damaged;
    TByteReader missile(bytes);
    saved.Missile = DecodeMissileRecord(missile);
    return TSavedGameRead::Good;
}

void SetSavedGameAside() {
    // Every file is checked, even when an earlier one is missing or cannot be renamed.
    // SetFileAside's result is ignored.
    for (const char* name : {GameName, EggsName, HensName, MissileName}) {
        const std::string path = SavedGamePath(name);
        std::error_code error;
        // symlink_status looks at a link itself rather than its target. Only not_found skips a
        // name. The error_code overload reports failure through error instead of throwing.
        if (std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found)
            SetFileAside(path);
    }
}

// Passing an empty folder makes SavedGamePath fall back to the player's files.
void KeepSavedGameIn(const std::string& folder) { OtherFolder() = folder; }
