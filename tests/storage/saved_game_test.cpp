// The saved-game files: each record byte for byte against hand-made bytes, round trips, the
// four files on disk, damaged files, and keeping them aside.
#include "storage/saved_game.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/game_path.h"

namespace {

using TField = std::vector<uint8_t>;

// The ten bytes of some extended values and the eight of some doubles, worked out apart from
// the codec under test.
const TField Ext5_3 = {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0xA9, 0x01, 0x40};
const TField ExtMinus10_1 = {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0xA1, 0x02, 0xC0};
const TField Ext0_1 = {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F};
const TField Ext0_9 = {0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0xE6, 0xFE, 0x3F};
const TField Ext1234_5 = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x50, 0x9A, 0x09, 0x40};
const TField Ext1003_25 = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xD0, 0xFA, 0x08, 0x40};
const TField ExtMinus2_75 = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xB0, 0x00, 0xC0};
const TField F64Minus8_25 = {0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x20, 0xC0};
const TField F64_3_5 = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x40};
const TField F64_12_125 = {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x28, 0x40};
const TField F64Minus0_75 = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE8, 0xBF};
const TField F64Minus12_8 = {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0x29, 0xC0};
const TField F64_9_7 = {0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x23, 0x40};

// A record's bytes made by hand: every byte padding, then each field put at its offset.
struct TFixture {
    // Every byte starts as the padding value, so any byte that no field covers is padding.
    TFixture(size_t size, uint8_t padding) : bytes(size, padding) {}
    TFixture& At(size_t offset, const TField& field) {
        // The field overwrites the bytes at its offset; the offset is converted to a signed type
        // for the iterator arithmetic.
        std::copy(field.begin(), field.end(), bytes.begin() + static_cast<long>(offset));
        return *this;
    }
    TFixture& Byte(size_t offset, uint8_t value) { return At(offset, {value}); }
    // Writes the four bytes low byte first. Going through uint32_t gives a negative value its
    // two's-complement bytes, so -1 becomes four 0xFF bytes and 0x01020304 becomes 04 03 02 01.
    TFixture& Int(size_t offset, int32_t value) {
        const auto bits = static_cast<uint32_t>(value);
        return At(offset, {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                           static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)});
    }
    TBytes bytes;
};

// Every record is checked twice: written with zero padding it must give exactly the fixture;
// read from the fixture with its padding spoiled it must give the record back.
template <typename TRecord>
struct TCase {
    TRecord record;
    // This is a function of the padding byte, so the same layout can be built once with zeros and
    // once with 0xEE.
    TFixture (*fixture)(uint8_t padding);
};

template <typename TRecord, typename Encode, typename Decode>
void CheckCases(const std::vector<TCase<TRecord>>& cases, Encode encode, Decode decode) {
    for (size_t i = 0; i < cases.size(); i++) {
        TByteWriter writer;
        encode(writer, cases[i].record);
        // The encoding must equal the zero-padded fixture, so the writer has to put zeros in every
        // gap.
        EXPECT_EQ(writer.Bytes(), cases[i].fixture(0).bytes) << "case " << i;
        // Decoding from 0xEE padding must still give the record, so the reader has to step over
        // the gaps without taking values from them.
        const TBytes spoiled = cases[i].fixture(0xEE).bytes;
        TByteReader reader(spoiled);
        EXPECT_EQ(decode(reader), cases[i].record) << "case " << i;
        EXPECT_FALSE(reader.Failed());
        // Nothing may be left over: the decoder consumes the whole record size, trailing padding
        // included.
        EXPECT_EQ(reader.Remaining(), 0u);
    }
}

}  // namespace

TEST(SavedGameRecords, GameRecordAtItsOffsets) {
    const std::vector<TCase<TGameRecord>> cases = {
        {{7, 123456, 2, 2, -10.1L, 5.3L, 4},
         [](uint8_t pad) {
             // The record is 48 bytes: ints at 0 and 4, bytes at 8 and 9, ten-byte extended values
             // at 16 and 32, and an int at 44. Bytes 10 to 15, 26 to 31 and 42 to 43 are padding.
             return TFixture(48, pad)
                 .Int(0, 7)
                 .Int(4, 123456)
                 .Byte(8, 2)
                 .Byte(9, 2)
                 .At(16, ExtMinus10_1)
                 .At(32, Ext5_3)
                 .Int(44, 4);
         }},
        {{-1, 0x01020304, 3, 1, 1234.5L, -2.75L, -7},
         [](uint8_t pad) {
             // 0x01020304 has four different bytes, so a reversed byte order would show, and the
             // negative ints check the sign bytes.
             return TFixture(48, pad)
                 .Int(0, -1)
                 .Int(4, 0x01020304)
                 .Byte(8, 3)
                 .Byte(9, 1)
                 .At(16, Ext1234_5)
                 .At(32, ExtMinus2_75)
                 .Int(44, -7);
         }},
    };
    CheckCases(cases, EncodeGameRecord, DecodeGameRecord);
}

TEST(SavedGameRecords, EggRecordAtItsOffsets) {
    // The four flags take a different pattern in each case, so two swapped flags show.
    const std::vector<TCase<TEggRecord>> cases = {
        {{9, 5, -8.25, 3.5, 140, 37, 4, 4, 7, true, false, true, false, 3},
         [](uint8_t pad) {
             // The record is 48 bytes: bytes at 0 and 1, doubles at 8 and 16, ints at 24 and 28,
             // bytes at 32 and 33, an int at 36, the four flags at 40 to 43 and a byte at 44.
             // Bytes 2 to 7, 34 to 35 and 45 to 47 are padding.
             return TFixture(48, pad)
                 .Byte(0, 9)
                 .Byte(1, 5)
                 .At(8, F64Minus8_25)
                 .At(16, F64_3_5)
                 .Int(24, 140)
                 .Int(28, 37)
                 .Byte(32, 4)
                 .Byte(33, 4)
                 .Int(36, 7)
                 .Byte(40, 1)
                 .Byte(41, 0)
                 .Byte(42, 1)
                 .Byte(43, 0)
                 .Byte(44, 3);
         }},
        {{1, 12, 12.125, -0.75, -2, -2, 2, 0, -1, false, true, true, true, 5},
         [](uint8_t pad) {
             // Here the first flag is clear and the other three are set, and several of the ints
             // are negative.
             return TFixture(48, pad)
                 .Byte(0, 1)
                 .Byte(1, 12)
                 .At(8, F64_12_125)
                 .At(16, F64Minus0_75)
                 .Int(24, -2)
                 .Int(28, -2)
                 .Byte(32, 2)
                 .Byte(33, 0)
                 .Int(36, -1)
                 .Byte(40, 0)
                 .Byte(41, 1)
                 .Byte(42, 1)
                 .Byte(43, 1)
                 .Byte(44, 5);
         }},
        {{3, 1, -12.8, 9.7, 2, 119, 1, 1, 0, true, true, false, false, 0},
         [](uint8_t pad) {
             // The flags are set, set, clear, clear, the third pattern, and the int at 36 is zero.
             return TFixture(48, pad)
                 .Byte(0, 3)
                 .Byte(1, 1)
                 .At(8, F64Minus12_8)
                 .At(16, F64_9_7)
                 .Int(24, 2)
                 .Int(28, 119)
                 .Byte(32, 1)
                 .Byte(33, 1)
                 .Int(36, 0)
                 .Byte(40, 1)
                 .Byte(41, 1)
                 .Byte(42, 0)
                 .Byte(43, 0)
                 .Byte(44, 0);
         }},
    };
    CheckCases(cases, EncodeEggRecord, DecodeEggRecord);
}

TEST(SavedGameRecords, HenRecordAtItsOffsets) {
    const std::vector<TCase<THenRecord>> cases = {
        {{true, 12.125, 9.7, 1003.25L, 17},
         [](uint8_t pad) {
             // The record is 40 bytes: a byte at 0, doubles at 8 and 16, an extended value at 24
             // to 33 and an int at 36. Bytes 1 to 7 and 34 to 35 are padding.
             return TFixture(40, pad)
                 .Byte(0, 1)
                 .At(8, F64_12_125)
                 .At(16, F64_9_7)
                 .At(24, Ext1003_25)
                 .Int(36, 17);
         }},
        {{false, -12.8, -0.75, 0.9L, -1},
         [](uint8_t pad) {
             // This case has a clear flag, negative doubles and a negative int.
             return TFixture(40, pad)
                 .Byte(0, 0)
                 .At(8, F64Minus12_8)
                 .At(16, F64Minus0_75)
                 .At(24, Ext0_9)
                 .Int(36, -1);
         }},
    };
    CheckCases(cases, EncodeHenRecord, DecodeHenRecord);
}

TEST(SavedGameRecords, MissileRecordAtItsOffsets) {
    const std::vector<TCase<TMissileRecord>> cases = {
        {{6, -12.8, -8.25, true, false, 0.1L, 1003.25L, 0.9L},
         [](uint8_t pad) {
             // The record is 80 bytes: a byte at 0, doubles at 8 and 16, flags at 24 and 25, and
             // extended values at 32, 48 and 64, each in a 16-byte slot. Bytes 74 to 79 are
             // padding.
             return TFixture(80, pad)
                 .Byte(0, 6)
                 .At(8, F64Minus12_8)
                 .At(16, F64Minus8_25)
                 .Byte(24, 1)
                 .Byte(25, 0)
                 .At(32, Ext0_1)
                 .At(48, Ext1003_25)
                 .At(64, Ext0_9);
         }},
        {{2, 3.5, 12.125, false, true, 1234.5L, -2.75L, -10.1L},
         [](uint8_t pad) {
             // The flags are swapped from the first case, so two flags read in the wrong order
             // would show.
             return TFixture(80, pad)
                 .Byte(0, 2)
                 .At(8, F64_3_5)
                 .At(16, F64_12_125)
                 .Byte(24, 0)
                 .Byte(25, 1)
                 .At(32, Ext1234_5)
                 .At(48, ExtMinus2_75)
                 .At(64, ExtMinus10_1);
         }},
    };
    CheckCases(cases, EncodeMissileRecord, DecodeMissileRecord);
}

TEST(SavedGameRecords, ExtremeValuesRoundTrip) {
    // These are values at the edges of each kind: the ends of int32, 255 in the byte fields, and
    // very large and very small magnitudes in the doubles and extended values.
    const TGameRecord game = {INT32_MIN, INT32_MAX, 255, 0, -1e-4000L, 1e4000L, INT32_MIN};
    // 5e-324 is the smallest positive double, a subnormal one.
    const TEggRecord egg = {255, 0,         -1e300, 5e-324, INT32_MIN, INT32_MAX, 255,
                            255, INT32_MIN, true,   true,   true,      true,      255};
    const THenRecord hen = {true, 1e308, -1e-308, 0.1L, INT32_MAX};
    // -0.0 and a long pi check that the sign of zero and the full precision of the extended fields
    // come back.
    const TMissileRecord missile = {255,  -0.0,     1e-10,    true,
                                    true, 1e-4930L, -1e4930L, 3.14159265358979323846L};

    // All four records go into one writer back to back, so each decoder must stop exactly at its
    // record's end for the next one to line up.
    TByteWriter writer;
    EncodeGameRecord(writer, game);
    EncodeEggRecord(writer, egg);
    EncodeHenRecord(writer, hen);
    EncodeMissileRecord(writer, missile);
    ASSERT_EQ(writer.Size(), GameRecordSize + EggRecordSize + HenRecordSize + MissileRecordSize);
    TByteReader reader(writer.Bytes());
    EXPECT_EQ(DecodeGameRecord(reader), game);
    EXPECT_EQ(DecodeEggRecord(reader), egg);
    EXPECT_EQ(DecodeHenRecord(reader), hen);
    EXPECT_EQ(DecodeMissileRecord(reader), missile);
    EXPECT_FALSE(reader.Failed());

    // This buffer is one byte short of an egg record, and the reader must be marked failed.
    const TBytes short_egg(EggRecordSize - 1, 0);
    TByteReader truncated(short_egg);
    DecodeEggRecord(truncated);
    EXPECT_TRUE(truncated.Failed());
}

namespace {

// These are the saved-game files in the order the writing test expects them to be written.
const char* const SavedFiles[4] = {"game.dat", "eggs.dat", "chick.dat", "mis.dat"};

// The saved game goes under the game folder's data folder here, since only the game directory is
// set.
class SavedGameFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("coopward-saved-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Fresh runs before the directory is set and again at the start of the looped cases,
        // giving an empty data folder each time.
        Fresh();
        SetGameDirectory(folder.string());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void Fresh() {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "data");
    }
    std::filesystem::path Path(const char* name) { return folder / "data" / name; }
    TBytes Read(const char* name) {
        std::ifstream file(Path(name), std::ios::binary);
        return TBytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    void Write(const char* name, const TBytes& bytes) {
        std::ofstream file(Path(name), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    bool Exists(const char* name) { return std::filesystem::exists(Path(name)); }

    // Three eggs, one hen and mixed signs are enough for the round trip to check egg order and
    // every file's contents.
    static TSavedGame Sample() {
        TSavedGame saved;
        saved.Game = {4, 2500, 2, 1, -10.1L, 5.3L, 3};
        saved.Eggs = {{2, 3, -8.8, 4.1, 13, 20, 3, 1, -1, false, false, false, false, 0},
                      {5, 1, 0, 0, -1, -2, 3, 1, 8, false, false, true, true, 2},
                      {9, 1, 0, 0, -2, -2, 3, 1, -1, false, false, false, false, 0}};
        saved.Hens = {{true, 3.4, 9.75, 1001.5L, 1}};
        saved.Missile = {7, -11, -8, false, true, 0.1L, 1002.5L, 0.75L};
        return saved;
    }

    std::filesystem::path folder;
    std::string message;
};

}  // namespace

TEST_F(SavedGameFiles, TheFourFilesAreWrittenAndReadBack) {
    const TSavedGame saved = Sample();
    ASSERT_TRUE(WriteSavedGame(saved, message)) << message;

    // The files hold one game record, one 48-byte record per egg, one 40-byte record per hen and
    // one missile record.
    EXPECT_EQ(Read("game.dat").size(), 48u);
    EXPECT_EQ(Read("eggs.dat").size(), 3 * 48u);
    EXPECT_EQ(Read("chick.dat").size(), 40u);
    EXPECT_EQ(Read("mis.dat").size(), 80u);
    TByteWriter eggs;
    for (const TEggRecord& egg : saved.Eggs) EncodeEggRecord(eggs, egg);
    EXPECT_EQ(Read("eggs.dat"), eggs.Bytes());  // in chain order, front egg first
    // Only .dat files may remain in the folder once the write returns.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "data")) {
        EXPECT_EQ(entry.path().extension(), ".dat") << entry.path();  // no temporary file left
    }

    TSavedGame back;
    ASSERT_EQ(ReadSavedGame(back, message), TSavedGameRead::Good) << message;
    EXPECT_EQ(back, saved);
}

TEST_F(SavedGameFiles, AnEmptyChainGivesEmptyEggAndHenFiles) {
    TSavedGame saved = Sample();
    // An empty chain still writes eggs.dat and chick.dat, each with no bytes.
    saved.Eggs.clear();
    saved.Hens.clear();
    ASSERT_TRUE(WriteSavedGame(saved, message)) << message;
    EXPECT_TRUE(Exists("eggs.dat"));
    EXPECT_TRUE(Read("eggs.dat").empty());
    EXPECT_TRUE(Exists("chick.dat"));
    EXPECT_TRUE(Read("chick.dat").empty());

    TSavedGame back = Sample();  // whatever was in it before goes
    ASSERT_EQ(ReadSavedGame(back, message), TSavedGameRead::Good) << message;
    EXPECT_TRUE(back.Eggs.empty());
    EXPECT_TRUE(back.Hens.empty());
    EXPECT_EQ(back, saved);
}

TEST_F(SavedGameFiles, WritingGoesInOrderAndStopsAtTheFirstFailure) {
    // A folder in a file's place makes that file unwritable; the files before it are written,
    // the files after it are not.
    for (int blocked = 0; blocked < 4; blocked++) {
        Fresh();
        std::filesystem::create_directory(Path(SavedFiles[blocked]));
        EXPECT_FALSE(WriteSavedGame(Sample(), message)) << SavedFiles[blocked];
        // The message names the file that could not be written.
        EXPECT_NE(message.find(std::string("data/") + SavedFiles[blocked]), std::string::npos) << message;
        for (int other = 0; other < 4; other++) {
            if (other == blocked) continue;
            // With the third file blocked, game.dat and eggs.dat exist and mis.dat does not: the
            // earlier files were written and the later ones never started.
            EXPECT_EQ(Exists(SavedFiles[other]), other < blocked)
                << SavedFiles[blocked] << " " << SavedFiles[other];
        }
    }
}

TEST_F(SavedGameFiles, ExistingFilesAreReplaced) {
    // An old eggs file of five records is replaced whole, not merged or kept in part.
    Write("eggs.dat", TBytes(5 * 48, 0x55));
    ASSERT_TRUE(WriteSavedGame(Sample(), message)) << message;
    EXPECT_EQ(Read("eggs.dat").size(), 3 * 48u);
}

TEST_F(SavedGameFiles, DamagedFilesAreReportedAndLeftInPlace) {
    struct Case {
        const char* file;
        long size;  // -1: missing
    };
    // The cases are missing files and sizes that are not whole records: 47 and 0 for game.dat, 50
    // and 47 for eggs.dat, 41 and 119 for chick.dat, and 79 and 0 for mis.dat. Empty eggs and
    // chick files are valid, as the empty-chain test shows.
    const Case cases[] = {{"game.dat", -1},  {"eggs.dat", -1},          {"chick.dat", -1}, {"mis.dat", -1},
                          {"game.dat", 47},  {"game.dat", 0},           {"eggs.dat", 50},  {"eggs.dat", 47},
                          {"chick.dat", 41}, {"chick.dat", 3 * 40 - 1}, {"mis.dat", 79},   {"mis.dat", 0}};
    for (const Case& c : cases) {
        Fresh();
        // Each case starts from a good saved game, so only the one file is wrong.
        ASSERT_TRUE(WriteSavedGame(Sample(), message)) << message;
        if (c.size < 0) {
            std::filesystem::remove(Path(c.file));
        } else {
            std::filesystem::resize_file(Path(c.file), static_cast<uintmax_t>(c.size));
        }
        TSavedGame back;
        message.clear();
        EXPECT_EQ(ReadSavedGame(back, message), TSavedGameRead::Damaged) << c.file << " " << c.size;
        EXPECT_NE(message.find(std::string("data/") + c.file), std::string::npos) << message;
        for (const char* name : SavedFiles) {
            // Reading never moves files away: every file is still there except the one removed for
            // the case.
            if (c.size >= 0 || std::string(name) != c.file) {
                EXPECT_TRUE(Exists(name)) << name;
            }
        }
    }
}

TEST_F(SavedGameFiles, LongerGameAndMissileFilesReadTheirFirstRecord) {
    const TSavedGame saved = Sample();
    ASSERT_TRUE(WriteSavedGame(saved, message)) << message;
    for (const char* name : {"game.dat", "mis.dat"}) {
        TBytes bytes = Read(name);
        // Seven extra bytes follow the one record in game.dat and mis.dat. The read takes the
        // first record and ignores the rest, unlike eggs and chick files, where a size that is not
        // whole records is damaged.
        bytes.insert(bytes.end(), 7, 0x44);
        Write(name, bytes);
    }
    TSavedGame back;
    ASSERT_EQ(ReadSavedGame(back, message), TSavedGameRead::Good) << message;
    EXPECT_EQ(back, saved);
}

TEST_F(SavedGameFiles, TheRecordCountIsCapped) {
    ASSERT_TRUE(WriteSavedGame(Sample(), message)) << message;
    TSavedGame back;

    // Resizing pads with zero bytes, which still decode as records, so only the count matters
    // here.
    std::filesystem::resize_file(Path("eggs.dat"), MaxSavedEggs * EggRecordSize);
    EXPECT_EQ(ReadSavedGame(back, message), TSavedGameRead::Good) << message;
    EXPECT_EQ(back.Eggs.size(), MaxSavedEggs);

    // One record past the cap makes the file damaged, even though its size is a whole number of
    // records.
    std::filesystem::resize_file(Path("eggs.dat"), (MaxSavedEggs + 1) * EggRecordSize);
    EXPECT_EQ(ReadSavedGame(back, message), TSavedGameRead::Damaged);
    EXPECT_NE(message.find("data/eggs.dat"), std::string::npos) << message;

    // eggs.dat is brought back to one record so that chick.dat is the file reported.
    std::filesystem::resize_file(Path("eggs.dat"), 48);
    std::filesystem::resize_file(Path("chick.dat"), (MaxSavedHens + 1) * HenRecordSize);
    EXPECT_EQ(ReadSavedGame(back, message), TSavedGameRead::Damaged);
    EXPECT_NE(message.find("data/chick.dat"), std::string::npos) << message;
}

TEST_F(SavedGameFiles, AHugeFileIsRefusedWithoutReadingIt) {
    ASSERT_TRUE(WriteSavedGame(Sample(), message)) << message;
    // 48 GiB of holes: a whole number of records, far too many of them.
    std::error_code error;
    // 48 << 30 bytes is 2^30 egg records of 48 bytes each, far over the cap. If the file system
    // cannot make a sparse file that large, the test is skipped.
    std::filesystem::resize_file(Path("eggs.dat"), uintmax_t{48} << 30, error);
    if (error) GTEST_SKIP() << "no sparse file here: " << error.message();
    TSavedGame back;
    EXPECT_EQ(ReadSavedGame(back, message), TSavedGameRead::Damaged);
    // The huge file is removed here, before TearDown removes the rest.
    std::filesystem::remove(Path("eggs.dat"));
}

TEST_F(SavedGameFiles, SettingAsideKeepsTheFilesAsBad) {
    ASSERT_TRUE(WriteSavedGame(Sample(), message)) << message;
    const TBytes game = Read("game.dat");
    const TBytes eggs = Read("eggs.dat");
    // An existing game.dat.bad must stay, so the new copy of game.dat becomes game.dat.bad.2.
    Write("game.dat.bad", {1, 2, 3});  // an older one is kept, the new copy numbered
    // mis.dat is removed first, so a missing file gives no .bad copy and no failure.
    std::filesystem::remove(Path("mis.dat"));

    SetSavedGameAside();

    // Every saved-game file is gone from its own name after being set aside.
    for (const char* name : SavedFiles) EXPECT_FALSE(Exists(name)) << name;
    EXPECT_EQ(Read("game.dat.bad"), (TBytes{1, 2, 3}));
    EXPECT_EQ(Read("game.dat.bad.2"), game);
    EXPECT_EQ(Read("eggs.dat.bad"), eggs);
    EXPECT_TRUE(Exists("chick.dat.bad"));
    EXPECT_FALSE(Exists("mis.dat.bad"));
}
