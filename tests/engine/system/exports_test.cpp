// The built library as the program loads it: every operation of the table is exported by
// name, nothing else of ours is, and the operations that need no display work through it.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine_loader.h"
#include "engine/platform.h"

namespace {

class Exports : public ::testing::Test {
protected:
    void SetUp() override {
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
    for (const char* internal : {"_Z15ResolveGamePathSt17basic_string_viewIcSt11char_traitsIcEE", "_Z6Enginev"}) {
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
    EXPECT_EQ(table.iExitRequested(), 0);
    table.iExit();
    EXPECT_EQ(table.iExitRequested(), 1);
    EXPECT_EQ(table.iWindowEvent(), weNone);
}

}  // namespace
