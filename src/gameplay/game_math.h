// The game's own sine, cosine, tangent and arctangent. The C libraries of Linux and Windows round
// these differently in the last bits, and a recorded game is played again by the same code given
// the same readings: a shot aimed a bit otherwise flies otherwise, and a recording made on one
// system would play another game on the other. These are computed from additions, subtractions,
// multiplications and divisions alone, which every x86-64 build does alike (long double on the
// x87 at its 64-bit precision, double on SSE2, no fused multiply-add), so every build computes
// the same bits. Close to the true value (an ulp or two of a long double) for every argument a
// game gives, |x| < 2^32; beyond 2^62 the sine and cosine are 0.
#pragma once

namespace GameMath {

long double Sin(long double x);
long double Cos(long double x);
long double Tan(long double x);
long double Atan(long double x);

// The same, computed as long doubles and rounded to double.
double Sin(double x);
double Cos(double x);

}  // namespace GameMath
