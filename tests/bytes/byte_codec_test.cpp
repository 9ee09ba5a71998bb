// Every width and sign of the byte codec against known bytes, and reads past the end.
#include "bytes/byte_codec.h"

#include <gtest/gtest.h>

#include <cmath>

// Reads every value back in write order after the byte check, so a width or sign that writes right
// but reads wrong still fails; Skip(2) steps over the two Zeros bytes and the reader must not have
// failed.
TEST(ByteCodec, WritesEachWidthLittleEndian) {
    TByteWriter writer;
    writer.U8(0xAB);
    writer.Bool(true);
    writer.U16(0x1234);
    writer.I32(-2);
    writer.I32(0x01020304);
    writer.U32(0xF1E2D3C4);
    writer.F64(1.0);
    writer.ShortString("abc", 4);
    writer.Zeros(2);
    const TBytes expected = {0xAB, 0x01, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02,
                             0x01, 0xC4, 0xD3, 0xE2, 0xF1, 0,    0,    0,    0,    0,    0,
                             0xF0, 0x3F, 3,    'a',  'b',  'c',  0,    0,    0};
    EXPECT_EQ(writer.Bytes(), expected);

    TByteReader reader(writer.Bytes());
    EXPECT_EQ(reader.U8(), 0xAB);
    EXPECT_TRUE(reader.Bool());
    EXPECT_EQ(reader.U16(), 0x1234);
    EXPECT_EQ(reader.I32(), -2);
    EXPECT_EQ(reader.I32(), 0x01020304);
    EXPECT_EQ(reader.U32(), 0xF1E2D3C4u);
    EXPECT_EQ(reader.F64(), 1.0);
    EXPECT_EQ(reader.ShortString(4), "abc");
    reader.Skip(2);
    EXPECT_FALSE(reader.Failed());
}

TEST(ByteCodec, ExtendedValuesHaveTheTenBytesOfThe80BitFormat) {
    struct Case {
        long double value;
        TBytes bytes;
    };
    const Case cases[] = {
        {1.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
        {-2.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
        {0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0.1L, {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}},
    };
    for (const Case& c : cases) {
        TByteWriter writer;
        writer.Ext80(c.value);
        // Streaming the value as a double names the failing case in the message.
        EXPECT_EQ(writer.Bytes(), c.bytes) << static_cast<double>(c.value);
        TByteReader reader(writer.Bytes());
        EXPECT_EQ(reader.Ext80(), c.value);
    }
    // Values with no listed bytes are checked only by round trip, with exact long double equality,
    // so the ten bytes must keep every bit of each one.
    for (long double value : {-10.1L, 5.3L, 1234.5678L, 1e-300L, 3.0e300L}) {
        TByteWriter writer;
        writer.Ext80(value);
        TByteReader reader(writer.Bytes());
        EXPECT_EQ(reader.Ext80(), value);
    }
}

TEST(ByteCodec, ReadingPastTheEndFailsAndStaysFailed) {
    const TBytes bytes = {1, 2, 3};
    TByteReader reader(bytes);
    EXPECT_EQ(reader.U16(), 0x0201);
    // I32 needs four bytes but only one is left, so the read fails and yields 0.
    EXPECT_EQ(reader.I32(), 0);
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(reader.U8(), 0);  // sticky, even though one byte is left
}

// The length byte 200 is larger than the capacity 3, so only three characters are kept, and this
// does not count as a failure.
TEST(ByteCodec, ShortStringLengthBeyondCapacityIsCut) {
    const TBytes bytes = {200, 'h', 'e', 'n'};
    TByteReader reader(bytes);
    EXPECT_EQ(reader.ShortString(3), "hen");
    EXPECT_FALSE(reader.Failed());
}
