// The readers of the engine's own formats: DDS particle textures, the .x sprite mesh, the .wid
// font. Each reads a fixture built from the documented layout, and refuses damaged files.
#include <gtest/gtest.h>

#include <string>

#include "engine/system/formats/dds_reader.h"
#include "engine/system/formats/font_reader.h"
#include "engine/system/formats/mesh_reader.h"
#include "fixtures.h"

namespace {

TEST(DdsReader, ReadsRowsTopToBottomAsRgba) {
    const std::vector<TRgba> pixels{{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {10, 20, 30, 40}};
    std::string error;
    auto image = ReadDds(DdsBytes(2, 2, pixels), error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    const std::vector<uint8_t> expected{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40};
    EXPECT_EQ(image->rgba, expected);
}

TEST(DdsReader, FollowsTheChannelMasks) {
    // Swap the red and blue masks: the same bytes now say blue where they said red.
    std::vector<uint8_t> bytes = DdsBytes(1, 1, {{200, 100, 50, 255}});
    const size_t redMask = 4 + 88, blueMask = 4 + 96;  // file offsets of the masks
    std::swap_ranges(bytes.begin() + redMask, bytes.begin() + redMask + 4, bytes.begin() + blueMask);
    std::string error;
    auto image = ReadDds(bytes, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->rgba, (std::vector<uint8_t>{50, 100, 200, 255}));

    // A mask of all 32 bits: the widest channel a pixel can have still scales to 0..255.
    std::vector<uint8_t> wide = DdsBytes(2, 1, {{255, 255, 255, 255}, {0, 0, 0, 128}});
    std::fill_n(wide.begin() + redMask, 4, 0xFF);
    image = ReadDds(wide, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->rgba, (std::vector<uint8_t>{255, 255, 255, 255, 128, 0, 0, 128}));
}

TEST(DdsReader, RefusesCompressedAndDamagedFiles) {
    std::vector<uint8_t> compressed = DdsBytes(4, 4, std::vector<TRgba>(16));
    compressed[4 + 76] |= 0x4;  // pixel format flags: four-character code (DXT...)
    std::vector<uint8_t> huge = DdsBytes(1, 1, {{0, 0, 0, 0}});
    huge[4 + 8] = 0xFF;  // height
    huge[4 + 9] = 0xFF;
    const std::vector<uint8_t> garbage(300, 0xAB);
    for (const auto& bytes : {compressed, huge, garbage}) {
        std::string error;
        EXPECT_FALSE(ReadDds(bytes, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(DdsReader, EveryTruncationIsRefused) {
    const std::vector<uint8_t> whole = DdsBytes(3, 2, std::vector<TRgba>(6, {1, 2, 3, 4}));
    for (size_t length = 0; length < whole.size(); ++length) {
        std::string error;
        EXPECT_FALSE(ReadDds(std::span(whole.data(), length), error)) << "length " << length;
    }
}

TEST(MeshReader, TakesTheBoundingBoxOfTheFirstMeshNotTheTemplate) {
    std::string error;
    auto bounds = ReadMeshBounds(QuadMesh(0.8f), error);
    ASSERT_TRUE(bounds) << error;
    EXPECT_FLOAT_EQ(bounds->width, 1.6f);
    EXPECT_FLOAT_EQ(bounds->height, 1.6f);

    const std::string offCentre =
        "xof 0303txt 0032\n// a comment\nMesh {\n 3;\n 1.0;2.0;0.0;,\n 4.0;-1.0;0.5;,\n 2.5;3.0;0.0;;\n}\n";
    bounds = ReadMeshBounds(offCentre, error);
    ASSERT_TRUE(bounds) << error;
    EXPECT_FLOAT_EQ(bounds->width, 3.0f);
    EXPECT_FLOAT_EQ(bounds->height, 4.0f);
}

TEST(MeshReader, RefusesMeshesItCannotSizeAndEveryTruncation) {
    const std::string cases[] = {
        "",
        "not a mesh at all",
        "xof 0303bin 0032\n",                                                  // binary .x files are not read
        "xof 0303txt 0032\nMesh {\n 2;\n 1.0;1.0;0.0;,\n 1.0;1.0;0.0;;\n}\n",  // no area
        "xof 0303txt 0032\nMesh {\n 99999999999;\n}\n",
        "xof 0303txt 0032\nMesh {\n 4;\n 1.0;x;0.0;,\n}\n",
        // Counts and coordinates that are not numbers, and an extent no float holds.
        "xof 0303txt 0032\nMesh {\n nan;\n 1.0;1.0;0.0;,\n 2.0;3.0;0.0;;\n}\n",
        "xof 0303txt 0032\nMesh {\n inf;\n 1.0;1.0;0.0;,\n 2.0;3.0;0.0;;\n}\n",
        "xof 0303txt 0032\nMesh {\n 2;\n 1.0;nan;0.0;,\n 2.0;3.0;0.0;;\n}\n",
        "xof 0303txt 0032\nMesh {\n 2;\n -inf;1.0;0.0;,\n 2.0;3.0;0.0;;\n}\n",
        "xof 0303txt 0032\nMesh {\n 2;\n -3e38;1.0;0.0;,\n 3e38;3.0;0.0;;\n}\n",
    };
    for (const std::string& text : cases) {
        std::string error;
        EXPECT_FALSE(ReadMeshBounds(text, error)) << text;
    }
    const std::string whole = QuadMesh();
    const size_t lastVertex = whole.find(";;");  // the end of the vertex list
    for (size_t length = 0; length < lastVertex; ++length) {
        std::string error;
        EXPECT_FALSE(ReadMeshBounds(std::string_view(whole).substr(0, length), error)) << "length " << length;
    }
}

TEST(FontReader, ReadsTheMetricsCoverageAndAtlas) {
    TFontFixture fixture;
    fixture.covered = {'A', '0', 0xC5};
    const std::vector<uint8_t> bytes = FontBytes(fixture);
    std::string error;
    auto font = ReadFont(bytes, error);
    ASSERT_TRUE(font) << error;
    const TFontMetrics& m = font->metrics;
    EXPECT_EQ(m.cellWidth, 16);
    EXPECT_EQ(m.cellHeight, 24);
    EXPECT_EQ(m.advance, 12);
    EXPECT_EQ(m.leftPad, 2);
    EXPECT_EQ(m.baseline, 20);
    EXPECT_EQ(m.capHeight, 16);
    EXPECT_FLOAT_EQ(m.worldAdvance, 1.1f);
    EXPECT_TRUE(m.Covers('A'));
    EXPECT_TRUE(m.Covers('0'));
    EXPECT_TRUE(m.Covers(0xC5));
    EXPECT_FALSE(m.Covers('B'));
    EXPECT_FALSE(m.Covers(' '));
    EXPECT_EQ(font->atlasPng.size(), bytes.size() - 60);
    EXPECT_EQ(font->atlasPng[1], 'P');  // the PNG signature starts right after the length
}

TEST(FontReader, RefusesBadMagicImpossibleMetricsAndEveryTruncation) {
    TFontFixture wideAdvance;
    wideAdvance.advance = 40;  // wider than its cell
    std::vector<uint8_t> badMagic = FontBytes(TFontFixture{});
    badMagic[7] = '2';
    for (const auto& bytes : {badMagic, FontBytes(wideAdvance)}) {
        std::string error;
        EXPECT_FALSE(ReadFont(bytes, error));
    }
    const std::vector<uint8_t> whole = FontBytes(TFontFixture{});
    for (size_t length = 0; length < whole.size(); length += length < 80 ? 1 : 97) {
        std::string error;
        EXPECT_FALSE(ReadFont(std::span(whole.data(), length), error)) << "length " << length;
    }
}

}  // namespace
