// The built library as the program loads it: every operation of the table is exported by
// name, nothing else of ours is, and the operations that need no display work through it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/engine_loader.h"
#include "platform/platform.h"

namespace {

constexpr const char* RealModule = "/usr/share/games/ceferino/music/menu.xm";

// A 16-bit mono WAV of a short tone.
void WriteWav(const std::filesystem::path& path) {
    const int rate = 44100, samples = rate / 10;
    auto u32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    u32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(out, 16);
    u16(out, 1);
    u16(out, 1);
    u32(out, rate);
    u32(out, rate * 2);
    u16(out, 2);
    u16(out, 16);
    out.write("data", 4);
    u32(out, samples * 2);
    for (int i = 0; i < samples; ++i) u16(out, static_cast<uint16_t>((i / 50) % 2 ? 3000 : -3000));
}

class Exports : public ::testing::Test {
protected:
    void SetUp() override {
        // No sound card in the test machines; the dummy driver still runs the audio thread.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string missing;
        ASSERT_TRUE(LoadEngineLibrary(SYSTEM_LIBRARY, table, missing)) << "not exported: " << missing;
    }
    TEngineTable table{};
};

TEST_F(Exports, EveryOperationIsBoundAndInternalsStayHidden) {
    const void* const* entries = reinterpret_cast<const void* const*>(&table);
    for (size_t i = 0; i < sizeof table / sizeof(void*); ++i) EXPECT_NE(entries[i], nullptr) << "entry " << i;
    void* library = Platform::LibraryOpen(SYSTEM_LIBRARY);
    ASSERT_NE(library, nullptr);
    // Our own functions; SDL's would be found through the library's dependencies anyway.
    for (const char* internal :
         {"_Z15ResolveGamePathSt17basic_string_viewIcSt11char_traitsIcEE", "_Z6Enginev"}) {
        EXPECT_EQ(Platform::LibrarySymbol(library, internal), nullptr) << internal;
    }
}

TEST_F(Exports, OperationsWithoutADisplayKeepGoing) {
    const double start = table.iSystemTimer();
    table.iWaitUntil(start + 0.02);
    EXPECT_GE(table.iSystemTimer() - start, 0.02);

    EXPECT_EQ(table.SongLoadFromResource("1"), 0);
    EXPECT_EQ(table.SongLoadFromFile("sound\\no such song.xm"), 0);
    EXPECT_NE(table.iTextureCreate("data\\no such picture.png"), 0) << "an empty picture, not a failure";
    EXPECT_NE(table.iSoundCreate("sound\\no such sound.WAV", 0), 0) << "a silent sound";

    const int sprite = table.iSpriteCreate("data\\no such mesh.x", 0);
    const TVec2 where{3.5f, -2};
    table.iSpriteLocationSet(sprite, &where);
    TVec2 back{0, 0};
    table.iSpriteLocation(sprite, &back);
    EXPECT_EQ(back.x, 3.5f);
    EXPECT_EQ(back.y, -2);
    table.iSpriteDestroy(sprite);
    back = {9, 9};
    table.iSpriteLocation(sprite, &back);
    EXPECT_EQ(back.x, 9) << "a destroyed sprite is left alone";

    table.iFrameBegin();
    table.iRender();
    EXPECT_EQ(table.iKeyClick(57), 0);
    EXPECT_EQ(table.iPadCount(), 0) << "no pads without a window";
    EXPECT_EQ(table.iPadButtonClick(0), 0);
    EXPECT_EQ(table.iPadAxis(0), 0);
    EXPECT_EQ(table.iExitRequested(), 0);
    table.iExit();
    EXPECT_EQ(table.iExitRequested(), 1);
    EXPECT_EQ(table.iWindowEvent(), weNone);
}

// The music hook and the sound effects on SDL's dummy audio device, in real time: the song
// moves to its second order after 1.8 s while the main thread plays effects beside it.
TEST_F(Exports, MusicPlaysThroughTheMixerBesideSoundEffects) {
    if (!std::filesystem::exists(RealModule)) GTEST_SKIP() << RealModule << " missing: install ceferino-data";
    const std::filesystem::path sound = std::filesystem::path(Platform::ProgramDirectory()) / "sound";
    std::filesystem::create_directories(sound);
    std::filesystem::copy_file(RealModule, sound / "Menu.XM",
                               std::filesystem::copy_options::overwrite_existing);
    WriteWav(sound / "beep.wav");

    const int song = table.SongLoadFromFile("SOUND\\menu.xm");
    ASSERT_NE(song, 0);
    const int beep = table.iSoundCreate("sound\\BEEP.wav", 0);
    table.SongPlay(song);
    const double start = table.iSystemTimer();
    int order = 0;
    while (order == 0 && table.iSystemTimer() - start < 5) {
        table.iSoundPlayNow(beep, 0);
        table.iSoundPlay(beep, -1);
        table.iWaitUntil(table.iSystemTimer() + 0.1);
        order = table.SongGetOrder(song);
    }
    table.iSoundStop(beep, 0);
    EXPECT_EQ(order, 1);
    EXPECT_GT(table.iSystemTimer() - start, 1.5) << "the song is played in real time, not faster";

    // Freed while the audio thread may be rendering it; a second song takes over.
    const int again = table.SongLoadFromFile("sound\\menu.xm");
    table.SongPlay(again);
    table.SongFree(song);
    EXPECT_EQ(table.SongGetOrder(song), 0);
    table.iWaitUntil(table.iSystemTimer() + 0.2);
    table.SongFree(again);
    std::filesystem::remove_all(sound);
}

}  // namespace
