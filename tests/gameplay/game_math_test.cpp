// The game's trigonometry gives the same bits in every build: the values pinned here are the
// Linux build's, and the Windows build (scripts/build-windows.sh runs this under Wine) must give
// them too, or a recorded game plays otherwise there.
#include "gameplay/game_math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct TPinnedLong {
    long double x, sin, cos, tan, atan;
};

// Arguments of the kinds the game gives (aims, flight directions, the hens' swaying over the
// yard), a tiny one, pi/4 and one far beyond any game.
constexpr TPinnedLong PinnedLong[] = {
    {0x0p+0L, 0x0p+0L, 0x8p-3L, 0x0p+0L, 0x0p+0L},
    {0xd.be6fecebdedd5bfp-37L, 0xd.be6fecebdedd5bfp-37L, 0x8p-3L, 0xd.be6fecebdedd5bfp-37L,
     0xd.be6fecebdedd5bfp-37L},
    {0x8p-5L, 0xf.d5776a798abb5d4p-6L, 0xf.80aa4fbef750ba8p-4L, 0x8.2bc2d21e262af31p-5L,
     0xf.adbafc96406eb15p-6L},
    {-0x9.99999999999999ap-4L, -0x9.08c68bd2a0ac6fbp-4L, 0xd.34931e242d8a5cbp-4L, -0xa.f239701d1405f57p-4L,
     -0x8.a58eeafc867076fp-4L},
    {0xc.90fdaa22168c235p-4L, 0xb.504f333f9de6485p-4L, 0xb.504f333f9de6484p-4L, 0x8.000000000000001p-3L,
     0xa.a702602e835035fp-4L},
    {0x9.e06521462cfd858p-3L, 0xf.1aa5bf44e62555p-4L, 0xa.8ec76895b13a5ep-5L, 0xb.71e87aed9dd4561p-2L,
     0xe.3d6386a555af8cbp-4L},
    {0xap-2L, 0x9.935786e7e558405p-4L, -0xc.d17bf7c2c5be959p-4L, -0xb.f3cda7005d8a564p-4L,
     0x9.85b6bcb526d42c5p-3L},
    {-0xc.666666666666666p-2L, -0xa.a507c14c081d597p-8L, -0xf.fc7523ab5311ebcp-4L, 0xa.a7639a6a0b4e2c8p-8L,
     -0xa.11edb989675e28ep-3L},
    {0x8p-1L, -0xc.1bdceeee0f57387p-4L, -0xa.7553036d9260623p-4L, 0x9.4337cdf26f09b87p-3L,
     0xa.9b464a8f4e7e4d2p-3L},
    {-0xfp-1L, -0xf.020c437e5717d2cp-4L, 0xb.17a2f337ae17608p-5L, -0xa.d2f54c913ead4c3p-2L,
     -0xb.81867ca018cb71ap-3L},
    {0xf.b33333333333333p+1L, -0x8.276f460e58b91a1p-9L, 0xf.ff7b03c86639e2dp-4L, -0x8.27b30e2128414b5p-9L,
     0xc.4fca3c6c8be5903p-3L},
    {-0x8.466666666666666p+3L, 0xe.60318e033355a9p-6L, -0xf.9754dba216e7f42p-4L, -0xe.c0b3ec8ff735a2cp-6L,
     -0xc.720e82322752888p-3L},
    {0xf.424p+16L, -0xb.332592b46c33a4cp-5L, 0xe.fcefcc836996357p-4L, -0xb.f4bb455b9a60084p-5L,
     0xc.90fd23ea5986741p-3L},
};

struct TPinnedDouble {
    double x, sin, cos;
};

constexpr TPinnedDouble PinnedDouble[] = {
    {0x1.999999999999ap-4, 0x1.98eaecb8bcb2cp-4, 0x1.fd712f9a817c1p-1},
    {0x1.e91d14e3bcd36p-1, 0x1.a20a950fd9259p-1, 0x1.279c3ba212d81p-1},
    {-0x1.b333333333333p+0, -0x1.fbbb7d72f98b6p-1, -0x1.07df9f4a26c86p-3},
    {0x1.2d916872b020cp+1, 0x1.6a1bec8ab043dp-1, -0x1.69f7df5f75366p-1},
    {0x1.4p+2, -0x1.eaf81f5e09933p-1, 0x1.22785706b4ad9p-2},
    {-0x1.4266666666666p+5, -0x1.078c044041136p-1, -0x1.b6f616d496048p-1},
};

}  // namespace

// The x87 unit at its 64-bit precision, as both C libraries start it: at 53 bits every long
// double sum and product of the game would round otherwise, this code's and the game's own.
TEST(GameMath, LongDoublesKeepSixtyFourBits) {
    volatile long double one = 1, last = 0x1p-63L;
    EXPECT_NE(one + last, one);
}

TEST(GameMath, SameBitsInEveryBuild) {
    for (const auto& pinned : PinnedLong) {
        SCOPED_TRACE(static_cast<double>(pinned.x));
        EXPECT_EQ(GameMath::Sin(pinned.x), pinned.sin);
        EXPECT_EQ(GameMath::Cos(pinned.x), pinned.cos);
        EXPECT_EQ(GameMath::Tan(pinned.x), pinned.tan);
        EXPECT_EQ(GameMath::Atan(pinned.x), pinned.atan);
    }
    for (const auto& pinned : PinnedDouble) {
        SCOPED_TRACE(pinned.x);
        EXPECT_EQ(GameMath::Sin(pinned.x), pinned.sin);
        EXPECT_EQ(GameMath::Cos(pinned.x), pinned.cos);
    }
}

// Over the arguments a game gives, every answer is within a small part of a double's last bit of
// the C library's (the libraries differ among themselves by less).
TEST(GameMath, CloseToTheLibrary) {
    long double worstSin = 0, worstCos = 0, worstTan = 0, worstAtan = 0;
    for (int i = -80000; i <= 80000; ++i) {
        const long double x = i / 1000.0L + 0.0003L;
        worstSin = std::max(worstSin, std::fabs(GameMath::Sin(x) - std::sin(x)));
        worstCos = std::max(worstCos, std::fabs(GameMath::Cos(x) - std::cos(x)));
        // The tangent's error as the argument's error that would make it (tan' = 1 + tan^2): near
        // its zeros and poles the libraries' own relative errors grow.
        const long double tangent = std::tan(x);
        worstTan = std::max(worstTan, std::fabs(GameMath::Tan(x) - tangent) / (1 + tangent * tangent));
        const long double slope = x * x * x / 1000;
        worstAtan = std::max(worstAtan, std::fabs(GameMath::Atan(slope) - std::atan(slope)));
    }
    EXPECT_LT(static_cast<double>(worstSin), 1e-17);
    EXPECT_LT(static_cast<double>(worstCos), 1e-17);
    EXPECT_LT(static_cast<double>(worstTan), 1e-17);
    EXPECT_LT(static_cast<double>(worstAtan), 1e-17);
}

TEST(GameMath, ArgumentsOutsideTheSeries) {
    const long double infinity = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(GameMath::Sin(nan)));
    EXPECT_TRUE(std::isnan(GameMath::Cos(infinity)));
    EXPECT_TRUE(std::isnan(GameMath::Atan(nan)));
    EXPECT_EQ(GameMath::Atan(infinity), 0xc.90fdaa22168c235p-3L);  // pi/2, the nearest long double
    EXPECT_EQ(GameMath::Atan(-infinity), -0xc.90fdaa22168c235p-3L);
    EXPECT_EQ(GameMath::Atan(1e30L), 0xc.90fdaa22168c235p-3L);
    EXPECT_EQ(GameMath::Sin(0x1p70L), 0);  // far beyond any game: no meaning, but no fault
}
