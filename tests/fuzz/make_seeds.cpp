// Writes the fuzz targets' seed files: the game's own records made with its encoders, saved games
// captured from a game played on the fake engine, submissions as the game builds them, and, when
// a built game folder is named, its real particle textures, sprite mesh, font and exit layout.
//
// Usage: fuzz_seeds OUTPUT_FOLDER [GAME_FOLDER]   (one folder per target under OUTPUT_FOLDER)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/system/formats/font_reader.h"
#include "fuzz_game.h"
#include "fuzz_support.h"
#include "gameplay/saved_game.h"
#include "online/score_codec.h"
#include "replay/recording.h"
#include "storage/boss_record.h"
#include "storage/records.h"
#include "storage/saved_game.h"
#include "storage/settings.h"

namespace {

namespace fs = std::filesystem;

// Set by main before any seed is written; every seed goes under Output/target/name.
fs::path Output;

std::string Text(const TBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Creates the target's folder as needed and replaces any file of the same name.
void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
    const fs::path folder = Output / target;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) FuzzFault(__FILE__, __LINE__, "cannot write " + (folder / name).string());
}

std::string FileText(const fs::path& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The low byte comes first: 4321, which is 0x10E1, gives E1 10 00 00.
std::string LittleEndian32(uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; i++) bytes += static_cast<char>(value >> (8 * i));
    return bytes;
}

// The high byte of the low size bytes comes first: BigEndian(8, 2) gives 00 08.
std::string BigEndian(uint32_t value, int size) {
    std::string bytes;
    for (int i = size - 1; i >= 0; i--) bytes += static_cast<char>(value >> (8 * i));
    return bytes;
}

// A PNG chunk: length, type, data and the checksum over type and data.
std::string PngChunk(const std::string& type, const std::string& data) {
    const std::string checked = type + data;
    // The standard CRC-32: the register starts at all ones, the reflected polynomial is applied
    // bit by bit, and the result is inverted when it is stored.
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : checked) {
        crc ^= static_cast<uint8_t>(byte);
        for (int bit = 0; bit < 8; bit++) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    // The length field counts only the data, while the checksum also covers the four type bytes.
    return BigEndian(static_cast<uint32_t>(data.size()), 4) + checked + BigEndian(~crc, 4);
}

// A whole 2 x 2 RGBA PNG: its rows unfiltered in one stored (uncompressed) zlib block.
std::string SmallPng() {
    std::string rows;
    // Each row is a zero filter byte followed by two 4-byte pixels, 9 bytes in all, so two rows
    // make 18.
    for (int y = 0; y < 2; y++) rows += std::string("\0\xFF\x00\x00\xFF\x00\xFF\x00\x80", 9);
    // The Adler-32 of the uncompressed rows, stored big-endian at the end of the zlib stream as b
    // << 16 | a.
    uint32_t a = 1, b = 0;
    for (const char byte : rows) {
        a = (a + static_cast<uint8_t>(byte)) % 65521;
        b = (b + a) % 65521;
    }
    // The stored block gives its length, 18, as two little-endian bytes, followed by that length's
    // ones' complement.
    const auto length = static_cast<uint16_t>(rows.size());
    const std::string zlib = std::string("\x78\x01\x01", 3) + static_cast<char>(length) +
                             static_cast<char>(length >> 8) + static_cast<char>(~length & 0xFF) +
                             static_cast<char>((~length >> 8) & 0xFF) + rows + BigEndian(b << 16 | a, 4);
    // Width 2 and height 2, each as 4 big-endian bytes, ahead of the remaining header bytes.
    const std::string header = BigEndian(2, 4) + BigEndian(2, 4) + std::string("\x08\x06\x00\x00\x00", 5);
    return "\x89PNG\r\n\x1A\n" + PngChunk("IHDR", header) + PngChunk("IDAT", zlib) + PngChunk("IEND", "");
}

// A whole baseline JPEG of one 8 x 8 grey block: a quantisation table, the frame, Huffman tables
// of one code each (DC difference 0, end of block) and a scan of those two codes.
std::string SmallJpeg() {
    const auto segment = [](uint8_t marker, const std::string& data) {
        // A segment's length counts its own two bytes plus the data, but not the marker: 16 bytes
        // of data give 18.
        return std::string{'\xFF', static_cast<char>(marker)} +
               BigEndian(static_cast<uint32_t>(data.size() + 2), 2) + data;
    };
    const std::string jfif = std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
    const std::string quantisation = std::string(1, '\0') + std::string(64, '\x01');
    const std::string frame =
        std::string("\x08", 1) + BigEndian(8, 2) + BigEndian(8, 2) + std::string("\x01\x01\x11\x00", 4);
    const auto huffman = [](char tableClass) {
        // Counts of codes for each of the 16 code lengths (one code of length 1, none longer),
        // followed by the single symbol value 0.
        return std::string{tableClass, '\x01'} + std::string(15, '\0') + std::string(1, '\0');
    };
    const std::string scan = std::string("\x01\x01\x00\x00\x3F\x00", 6);
    return std::string("\xFF\xD8", 2) + segment(0xE0, jfif) + segment(0xDB, quantisation) +
           segment(0xC0, frame) + segment(0xC4, huffman('\x00')) + segment(0xC4, huffman('\x10')) +
           segment(0xDA, scan) + "\x3F" + std::string("\xFF\xD9", 2);
}

TSettings CustomSettings() {
    TSettings settings;
    settings.Windowed = false;
    settings.MusicOn = false;
    // Bytes above 127 in the text test how the settings are read outside ASCII.
    settings.AddText = "Farm \xC4\xD6 7";
    settings.BossKey = 65;
    settings.BossShift = settings.BossCtrl = true;
    return settings;
}

TRecords CustomRecords() {
    TRecords records = DefaultRecords();
    InsertRecord(records, 1, "Henrietta", 123456);
    InsertRecord(records, 4, "\xC5sa", 777);
    // The tenth entry gets an empty name and a negative score, a case the default table does not
    // hold.
    records.Entry(10) = {"", -5};
    return records;
}

void StorageSeeds() {
    Seed("settings", "default.dat", Text(EncodeSettings(TSettings())));
    Seed("settings", "custom.dat", Text(EncodeSettings(CustomSettings())));
    Seed("records", "default.dat", Text(EncodeRecords(DefaultRecords())));
    Seed("records", "custom.dat", Text(EncodeRecords(CustomRecords())));
    // The two restart records differ in visibility, saved state and flags, so both kinds of branch
    // are seeded.
    TBossRecord visible;
    visible.StartVisible = true;
    visible.SavedState = 4;
    TBossRecord hidden;
    hidden.SavedState = 10;
    hidden.SavedMenuScene = hidden.OpenOnlineTable = true;
    Seed("boss_record", "visible.dat", Text(EncodeBossRecord(visible)));
    Seed("boss_record", "hidden.dat", Text(EncodeBossRecord(hidden)));
    // The startup_files seeds join each file as one part; no_restart has only two parts, without a
    // restart record.
    Seed("startup_files", "all_three",
         JoinParts({Text(EncodeSettings(CustomSettings())), Text(EncodeRecords(CustomRecords())),
                    Text(EncodeBossRecord(visible))}));
    Seed("startup_files", "no_restart",
         JoinParts({Text(EncodeSettings(TSettings())), Text(EncodeRecords(DefaultRecords()))}));
}

std::string SavedGameInput(const TSavedGame& saved) {
    // Gives four parts in this order: the game record, then every egg record one after another,
    // then every hen record, then the missile record.
    TByteWriter game, eggs, hens, missile;
    EncodeGameRecord(game, saved.Game);
    for (const TEggRecord& egg : saved.Eggs) EncodeEggRecord(eggs, egg);
    for (const THenRecord& hen : saved.Hens) EncodeHenRecord(hens, hen);
    EncodeMissileRecord(missile, saved.Missile);
    return JoinParts({Text(game.Bytes()), Text(eggs.Bytes()), Text(hens.Bytes()), Text(missile.Bytes())});
}

// Games of a few levels played with shots at the chain, captured now and then as a restart
// captures them: eggs waiting, carried and rolling, runs marked and hatching, gaps closing.
void SavedGameSeeds() {
    for (int level : {1, 4, 9, 14}) {
        // Each level seeds its own random sequence with its number, so the captured games differ
        // and are the same on every run.
        TFuzzGame play(static_cast<uint64_t>(level));
        play.Game().Level = level - 1;
        play.Game().StartLevel();
        play.Game().ShowPlayField();
        int frame = 0;
        // The frame counter runs on across captures: at 20 frames a second, the captures fall at
        // 600, 720 and so on up to 1800 frames, eleven in all unless the game ends first.
        for (int seconds = 30; seconds <= 90; seconds += 6) {
            bool playing = true;
            for (; playing && frame < seconds * 20; frame++) {
                // Every 13th frame aims and fires; the frame number is the egg index, so the shots
                // move round the chain.
                const bool fire = frame % 13 == 0;
                if (fire) play.AimAtEgg(static_cast<size_t>(frame));
                playing = play.Frame(1.0 / 20, fire);
            }
            // Once the game is over, no further captures are made for that level.
            if (!playing) break;
            const TSavedGame saved = CaptureGame(play.Game(), level % 3);
            Seed("saved_game", "level" + std::to_string(level) + "_" + std::to_string(seconds) + "s",
                 SavedGameInput(saved));
        }
    }
}

void OnlineSeeds() {
    // An accepted reply, one cut short after its second field, and one that differs from the first
    // only in its leading field.
    Seed("version_response", "accepted", "OK|coopward|1|scores|k3Jq9XbT0aP2mN7z|");
    Seed("version_response", "short", "OK|x");
    Seed("version_response", "refused", "NO|coopward|1|scores|k3Jq9XbT0aP2mN7z|");

    const std::string text = BuildSubmissionText("Rooster", 4321, "k3Jq9XbT0aP2mN7z", "Farm 7");
    Seed("submission", "encoded", EncodeSubmission(text));
    Seed("submission", "text", text);
    // The score part holds four little-endian bytes, not text.
    Seed("submission", "fields", JoinParts({"Rooster", "Farm 7", "k3Jq9XbT0aP2mN7z", LittleEndian32(4321)}));
    Seed("submission", "odd_fields",
         JoinParts({"|score=1|", "\xFF|z=00", "", LittleEndian32(static_cast<uint32_t>(-250))}));

    const std::string submitted = BuildSubmissionText("Hen \xE4", 900, "$VALUE", "Farm|7");
    // Each newline-separated line is one route request, in order.
    Seed("score_routes", "submit_and_show",
         "version&prg=Coopward\ntext:" + submitted + "\nprg=Coopward&show&type=0");
    Seed("score_routes", "encoded_query",
         "version&prg=Coopward\nhs&prg=Coopward&inf=" +
             EncodeSubmission(BuildSubmissionText("Hen", 5, "x", "")));
    Seed("score_routes", "twice", "version&prg=Coopward\ntext:" + submitted + "\ntext:" + submitted);
    Seed("score_routes", "upload_and_download",
         "version&prg=Coopward\ntext:" + submitted +
             "\nupload:CWRP recording\nupload:again\nget:id=1\nget:id=2");
}

// A short recording: a few frames of each kind of reading.
void RecordingSeeds() {
    TRecording recording;
    recording.build = "Coopward Linux x86_64";
    recording.seed = 0x9E3779B97F4A7C15ull;
    recording.settings = EncodeSettings(CustomSettings());
    recording.start = {1};
    TReadingWriter writer(recording.readings);
    const int rect[4] = {0, 0, 800, 600};
    // Each frame opens with a FrameBegin mark, and recording.frames is raised with it so that the
    // count matches the marks.
    for (int frame = 0; frame < 3; ++frame) {
        writer.Mark(TReading::FrameBegin);
        ++recording.frames;
        // The times are 1000, 1000 + 1/60 and 1000 + 2/60.
        writer.Time(1000 + frame / 60.0);
        writer.Int(TReading::WindowEvent, 0);
        writer.Int(TReading::KeyHeld, frame == 1);
        writer.Ints(TReading::WindowFieldRect, rect);
        // The cursor position takes the last two values of rect, 800 and 600.
        writer.Ints(TReading::CursorPos, std::span(rect + 2, 2));
        writer.Float(TReading::MouseX, 0.25f * static_cast<float>(frame));
        writer.Int(TReading::MouseClicked, frame == 2);
    }
    const TBytes file = EncodeRecording(recording);
    Seed("recording", "three_frames.cwrp", std::string(file.begin(), file.end()));

    // The same game across a boss-key restart: the mark, then the new program's readings.
    writer.Restart(TRestartMark{1, 0xFEDCBA9876543210ull, true});
    writer.Time(2.5);
    writer.Int(TReading::KeyHeld, 1);
    writer.Mark(TReading::FrameBegin);
    ++recording.frames;
    writer.Time(2.5 + 1 / 60.0);
    const TBytes restarted = EncodeRecording(recording);
    Seed("recording", "restarted.cwrp", std::string(restarted.begin(), restarted.end()));
}

// A font's header with its atlas cut to its first bytes: the reader reads only the header, and a
// seed of half a megabyte would slow every run.
std::string ShortenedFont(const std::string& whole) {
    std::string error;
    const auto font = ReadFont({reinterpret_cast<const uint8_t*>(whole.data()), whole.size()}, error);
    // A font that does not read is seeded whole.
    if (!font) return whole;
    // The header length is the atlas's offset in the file; the four bytes just before it hold the
    // atlas length, which is replaced below.
    const size_t header =
        static_cast<size_t>(font->atlasPng.data() - reinterpret_cast<const uint8_t*>(whole.data()));
    // At most 64 bytes of the atlas are kept: an atlas of 500000 bytes becomes 64, and the length
    // field is rewritten to match.
    const size_t kept = std::min<size_t>(font->atlasPng.size(), 64);
    return whole.substr(0, header - 4) + LittleEndian32(static_cast<uint32_t>(kept)) +
           whole.substr(header, kept);
}

void GameFolderSeeds(const fs::path& game) {
    // Errors are ignored through error, so a missing "data" or "_font" folder simply adds no
    // seeds.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(game / "data", error)) {
        if (entry.path().extension() == ".dds")
            Seed("dds", entry.path().filename().string(), FileText(entry.path()));
    }
    for (const auto& entry : fs::directory_iterator(game / "data" / "_font", error)) {
        if (entry.path().extension() == ".wid")
            Seed("font", entry.path().filename().string(), ShortenedFont(FileText(entry.path())));
    }
    if (fs::exists(game / "data" / "sprite.x"))
        Seed("mesh", "sprite.x", FileText(game / "data" / "sprite.x"));
    if (fs::exists(game / "wdata" / "config.ini"))
        Seed("exit_config", "config.ini", FileText(game / "wdata" / "config.ini"));
}

// Small files of the engine's formats, made from their layouts, for a run without a built game.
void EngineSeeds() {
    // A header built field by field as little-endian words, followed by four pixels of four bytes
    // each.
    std::string dds = "DDS " + LittleEndian32(124) + LittleEndian32(0x100F) + LittleEndian32(2) +
                      LittleEndian32(2) + LittleEndian32(8) + std::string(4 + 4 + 44, '\0') +
                      LittleEndian32(32) + LittleEndian32(0x41) + LittleEndian32(0) + LittleEndian32(32) +
                      LittleEndian32(0x00FF0000) + LittleEndian32(0x0000FF00) + LittleEndian32(0x000000FF) +
                      LittleEndian32(0xFF000000) + std::string(20, '\0');
    for (int pixel = 0; pixel < 4; pixel++)
        dds += LittleEndian32(0x80402010u * static_cast<uint32_t>(pixel + 1));
    Seed("dds", "two_by_two.dds", dds);
    // The same DDS bytes also serve as a picture_info seed, next to a PNG and a JPEG.
    Seed("picture_info", "two_by_two.dds", dds);
    Seed("picture_info", "two_by_two.png", SmallPng());
    Seed("picture_info", "grey_block.jpg", SmallJpeg());
    // A text mesh of four vertices and two triangles that share the first and third vertices.
    Seed("mesh", "quad.x",
         "xof 0303txt 0032\nMesh Sprite {\n 4;\n -0.8;-0.8;0.0;,\n 0.8;-0.8;0.0;,\n 0.8;0.8;0.0;,\n "
         "-0.8;0.8;0.0;;\n 2;\n 3;0,2,1;,\n 3;0,3,2;;\n}\n");
    std::string font = "CWFONT01";
    // Eight 16-bit values, each stored low byte first: 1100 gives the bytes 0x4C and 0x04.
    for (uint16_t value : {16, 24, 12, 2, 20, 16, 1100, 0})
        font += std::string{static_cast<char>(value), static_cast<char>(value >> 8)};
    // The 4-byte atlas length comes just before the atlas, the layout ShortenedFont relies on;
    // here the atlas is only the 8-byte PNG signature.
    font += std::string(32, '\xFF') + LittleEndian32(8) + "\x89PNG\r\n\x1A\n";
    Seed("font", "tiny.wid", font);
}

}  // namespace

int main(int argc, char** argv) {
    // Any argument count other than one or two exits with status 2.
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [GAME_FOLDER]\n", argv[0]);
        return 2;
    }
    // Output is set before any seed function runs, since Seed writes under it.
    Output = argv[1];
    StorageSeeds();
    SavedGameSeeds();
    OnlineSeeds();
    RecordingSeeds();
    EngineSeeds();
    // The real game files are seeded only when a game folder is given, after all the seeds built
    // here.
    if (argc == 3) GameFolderSeeds(argv[2]);
    return 0;
}
