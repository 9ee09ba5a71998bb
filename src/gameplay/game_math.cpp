// The game's trigonometry: Cody and Waite's reduction by pi/2 and Taylor polynomials for the
// sine and cosine; for the arctangent a reduction to [0, 1], a table of arctangents at eighths
// and a short series.
#include "gameplay/game_math.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace GameMath {
namespace {

// pi/2 in three parts: the first two of 32 bits, so that k times each is exact for |k| < 2^32.
constexpr long double HalfPi1 = 0x1.921fb54400000000p+0L;
constexpr long double HalfPi2 = 0x1.0b4611a600000000p-34L;
constexpr long double HalfPi3 = 0x1.3198a2e03707344ap-69L;
constexpr long double TwoOverPi = 0x1.45f306dc9c882a54p-1L;
// pi/2 as the nearest long double and what is left of it.
constexpr long double HalfPiHigh = 0x1.921fb54442d1846ap+0L;
constexpr long double HalfPiLow = -0x1.d9cceba3f91f1976p-66L;

constexpr long double Factorial(int n) {
    long double product = 1;  // exact up to 25!
    for (int k = 2; k <= n; ++k) product *= k;
    return product;
}

// The series' terms (-1)^(n/2) / n! for n = first, first + 2, ..., each a correctly rounded
// quotient of exact numbers.
template <int First, int Count>
constexpr std::array<long double, Count> TaylorTerms() {
    std::array<long double, Count> terms{};
    for (int i = 0; i < Count; ++i) {
        const int n = First + 2 * i;
        terms[i] = ((n / 2) % 2 ? -1 : 1) / Factorial(n);
    }
    return terms;
}

constexpr auto SinTerms = TaylorTerms<3, 11>();  // 1/3! ... 1/23!
constexpr auto CosTerms = TaylorTerms<4, 11>();  // 1/4! ... 1/24!

// sum over terms[i] z^i, from the smallest.
template <size_t Count>
long double Series(const std::array<long double, Count>& terms, long double z) {
    long double sum = 0;
    for (size_t i = Count; i-- > 0;) sum = sum * z + terms[i];
    return sum;
}

// sin r for |r| <= pi/4: r - r^3/3! + r^5/5! - ...
long double SinNear(long double r) {
    const long double z = r * r;
    return r + r * z * Series(SinTerms, z);
}

// cos r for |r| <= pi/4: 1 - r^2/2 + r^4/4! - ...
long double CosNear(long double r) {
    const long double z = r * r;
    return 1 - z / 2 + z * z * Series(CosTerms, z);
}

// x = k pi/2 + r with |r| <= about pi/4; the quadrant is k mod 4.
struct TReduced {
    long double r;
    int quadrant;
};

TReduced Reduce(long double x) {
    const long double scaled = x * TwoOverPi;
    const int64_t k = static_cast<int64_t>(scaled < 0 ? scaled - 0.5L : scaled + 0.5L);
    const long double kk = static_cast<long double>(k);
    const long double r = ((x - kk * HalfPi1) - kk * HalfPi2) - kk * HalfPi3;
    return {r, static_cast<int>(k & 3)};
}

// Beyond this the quadrant's count no longer fits in the reduction.
constexpr long double Largest = 0x1p62L;

bool Reducible(long double x) { return x > -Largest && x < Largest; }

// atan(i/8) for i = 0 ... 8.
constexpr long double AtanOfEighths[9] = {
    0.0L,
    0x1.fd5ba9aac2f6dc66p-4L,
    0x1.f5b75f92c80dd62ap-3L,
    0x1.6f61941e4def08e8p-2L,
    0x1.dac670561bb4f68ap-2L,
    0x1.1e00babdefeb3f36p-1L,
    0x1.4978fa3269ee1248p-1L,
    0x1.700a7c5784633ce8p-1L,
    0x1.921fb54442d1846ap-1L,
};

// (-1)^(n/2) / n for n = 3, 5, ..., 21.
constexpr std::array<long double, 10> AtanTerms = [] {
    std::array<long double, 10> terms{};
    for (int i = 0; i < 10; ++i) terms[i] = (i % 2 ? 1.0L : -1.0L) / (3 + 2 * i);
    return terms;
}();

// atan u for |u| <= 1/16: u - u^3/3 + u^5/5 - ...
long double AtanNear(long double u) {
    const long double z = u * u;
    return u + u * z * Series(AtanTerms, z);
}

}  // namespace

long double Sin(long double x) {
    if (x != x) return x;
    if (!Reducible(x)) return x - x == 0 ? 0 : x - x;  // 0 for a finite x, NaN for infinity
    const TReduced reduced = Reduce(x);
    switch (reduced.quadrant) {
        case 0:
            return SinNear(reduced.r);
        case 1:
            return CosNear(reduced.r);
        case 2:
            return -SinNear(reduced.r);
        default:
            return -CosNear(reduced.r);
    }
}

long double Cos(long double x) {
    if (x != x) return x;
    if (!Reducible(x)) return x - x == 0 ? 0 : x - x;
    const TReduced reduced = Reduce(x);
    switch (reduced.quadrant) {
        case 0:
            return CosNear(reduced.r);
        case 1:
            return -SinNear(reduced.r);
        case 2:
            return -CosNear(reduced.r);
        default:
            return SinNear(reduced.r);
    }
}

long double Tan(long double x) {
    if (x != x) return x;
    if (!Reducible(x)) return x - x;
    const TReduced reduced = Reduce(x);
    const long double s = SinNear(reduced.r), c = CosNear(reduced.r);
    return reduced.quadrant % 2 ? -c / s : s / c;
}

long double Atan(long double x) {
    if (x != x) return x;
    const bool negative = x < 0;
    long double a = negative ? -x : x;
    const bool inverted = a > 1;
    if (inverted) a = 1 / a;  // atan a = pi/2 - atan(1/a); infinity comes to 0
    // atan a = atan c + atan((a - c) / (1 + a c)) with c the nearest eighth, a - c exact.
    const int eighths = static_cast<int>(a * 8 + 0.5L);
    const long double c = eighths / 8.0L;
    long double result = AtanOfEighths[eighths] + AtanNear((a - c) / (1 + a * c));
    if (inverted) result = (HalfPiHigh - result) + HalfPiLow;
    return negative ? -result : result;
}

double Sin(double x) { return static_cast<double>(Sin(static_cast<long double>(x))); }
double Cos(double x) { return static_cast<double>(Cos(static_cast<long double>(x))); }

}  // namespace GameMath
