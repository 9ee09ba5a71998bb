// The module player on a real XM module that nobody here wrote (Debian's ceferino-data),
// rendered as fast as the machine goes instead of in real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/system/audio/module_song.h"
#include "fixtures.h"

namespace {

constexpr const char* RealModule = "/usr/share/games/ceferino/music/menu.xm";
constexpr int Rate = 44100;
constexpr int BufferBytes = 4096;  // what an audio callback asks for: 1024 stereo frames

TEST(ModuleSong, ARealModulePlaysThroughItsOrdersAndWrapsToZero) {
    if (!std::filesystem::exists(RealModule)) GTEST_SKIP() << RealModule << " missing: install ceferino-data";
    auto song = TModuleSong::Load(RealModule);
    ASSERT_TRUE(song);
    ASSERT_TRUE(song->Start(Rate));
    EXPECT_EQ(song->Order(), 0);

    std::vector<int16_t> buffer(BufferBytes / 2);
    std::vector<int> orders{song->Order()};  // each change of the order position
    bool sound = false, wrapped = false;
    const int mostBuffers = Rate * 60 * 20 / 1024;  // twenty minutes of music
    for (int i = 0; i < mostBuffers && !wrapped; ++i) {
        song->Render(buffer.data(), BufferBytes);
        sound = sound || std::any_of(buffer.begin(), buffer.end(), [](int16_t s) { return s != 0; });
        const int order = song->Order();
        if (order == orders.back()) continue;
        if (order < orders.back()) {
            EXPECT_EQ(order, 0) << "the only step back is the wrap to the start";
            wrapped = true;
        }
        orders.push_back(order);
    }
    EXPECT_TRUE(sound);
    ASSERT_TRUE(wrapped) << "the song never came back to its start";
    // menu.xm plays its 28 orders straight through, then loops.
    ASSERT_EQ(orders.size(), 29u);
    for (size_t i = 0; i + 1 < orders.size(); ++i) EXPECT_EQ(orders[i], static_cast<int>(i));
    EXPECT_EQ(orders.back(), 0);

    // Once it moves on after the wrap, the position is reported again.
    int afterWrap = 0;
    for (int i = 0; i < mostBuffers && afterWrap == 0; ++i) {
        song->Render(buffer.data(), BufferBytes);
        afterWrap = song->Order();
    }
    EXPECT_GT(afterWrap, 0);

    // Starting again begins at order 0 with no wrap pending.
    ASSERT_TRUE(song->Start(Rate));
    song->Render(buffer.data(), BufferBytes);
    EXPECT_EQ(song->Order(), 0);
}

TEST(ModuleSong, FilesThatAreNotModulesGiveNoSong) {
    TTempFolder folder;
    const auto text = folder.Write("notes.xm", std::string("Extended Module: but nothing after the name"));
    const auto picture = folder.Write("picture.xm", SolidPng(4, 4, {1, 2, 3, 255}));
    const auto empty = folder.Write("empty.xm", std::string());
    for (const auto& path : {text, picture, empty, folder.Path() / "missing.xm", folder.Path()}) {
        EXPECT_FALSE(TModuleSong::Load(path.string())) << path;
    }
}

TEST(ModuleSong, RendersSilenceBeforeItIsStarted) {
    if (!std::filesystem::exists(RealModule)) GTEST_SKIP() << RealModule << " missing: install ceferino-data";
    auto song = TModuleSong::Load(RealModule);
    ASSERT_TRUE(song);
    std::vector<int16_t> buffer(BufferBytes / 2, 1234);
    song->Render(buffer.data(), BufferBytes);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](int16_t s) { return s == 0; }));
}

}  // namespace
