// The wider and the independent arithmetic the tests check the program
// against, the same on every processor:
//   - Quad, quadruple precision: __float128 with libquadmath on x86, where
//     long double is the x87's; long double itself where it is quadruple
//     (64-bit ARM Linux).
//   - ReferenceExtended, the extended arithmetic of the plain references:
//     the x87's long double wherever there is one, so that a build with the
//     software extended type is checked against the hardware; elsewhere the
//     program's own Extended.
// with exact conversions between them and Extended.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "numeric/extended.h"

using namespace deviation_rank;

#if defined(__x86_64__) || defined(__i386__)
#include <quadmath.h>
using Quad = __float128;
inline Quad QuadExp(Quad x) {
  return expq(x);
}
inline Quad QuadSqrt(Quad x) {
  return sqrtq(x);
}
inline Quad QuadPi() {
  return acosq(-1);
}
inline Quad QuadPow(Quad x, Quad y) {
  return powq(x, y);
}
inline Quad QuadAbs(Quad x) {
  return fabsq(x);
}
inline Quad QuadLdexp(Quad x, int n) {
  return ldexpq(x, n);
}
inline Quad QuadFrexp(Quad x, int* n) {
  return frexpq(x, n);
}
using ReferenceExtended = long double;
#else
static_assert(std::numeric_limits<long double>::digits == 113,
              "long double must be quadruple here");
using Quad = long double;
inline Quad QuadExp(Quad x) {
  return std::exp(x);
}
inline Quad QuadSqrt(Quad x) {
  return std::sqrt(x);
}
inline Quad QuadPi() {
  return std::acos(-1.0L);
}
inline Quad QuadPow(Quad x, Quad y) {
  return std::pow(x, y);
}
inline Quad QuadAbs(Quad x) {
  return std::fabs(x);
}
inline Quad QuadLdexp(Quad x, int n) {
  return std::ldexp(x, n);
}
inline Quad QuadFrexp(Quad x, int* n) {
  return std::frexp(x, n);
}
using ReferenceExtended = Extended;
#endif

// An extended value, exactly, in quadruple precision (finite values).
inline Quad QuadFromExtended(Extended x) {
  const ExtendedBits bits = BitsOf(x);
  const int biased = bits.sign_exponent & 0x7FFF;
  const Quad magnitude =
      QuadLdexp(static_cast<Quad>(bits.significand), (biased == 0 ? 1 : biased) - 16383 - 63);
  return (bits.sign_exponent & 0x8000) != 0 ? -magnitude : magnitude;
}

// The extended value nearest to a quadruple one (finite values): its top 64
// bits and the rest, added with one rounding.
inline Extended ExtendedFromQuad(Quad x) {
  if (x == 0) return std::signbit(static_cast<double>(x)) ? -Extended{0} : Extended{0};
  int exponent = 0;
  const Quad fraction = QuadFrexp(QuadAbs(x), &exponent);  // [0.5, 1)
  const Quad scaled = QuadLdexp(fraction, 64);
  const auto top = static_cast<std::uint64_t>(scaled);
  const Quad rest = scaled - static_cast<Quad>(top);  // exact, below 1
  const auto low = static_cast<std::uint64_t>(QuadLdexp(rest, 64));
  const Extended magnitude = ScaledByPowerOfTwo(static_cast<Extended>(top), exponent - 64) +
                             ScaledByPowerOfTwo(static_cast<Extended>(low), exponent - 128);
  return x < 0 ? -magnitude : magnitude;
}

// The reference arithmetic's value as an Extended, and back: the same bits.
template <typename Reference = ReferenceExtended>
Extended ToExtended(Reference x) {
  if constexpr (std::is_same_v<Reference, Extended>) {
    return x;
  } else {
    return ExtendedFromBits(BitsOfX87(x));
  }
}
template <typename Reference = ReferenceExtended>
Reference ToReference(Extended x) {
  if constexpr (std::is_same_v<Reference, Extended>) {
    return x;
  } else {
    return X87FromBits<Reference>(BitsOf(x));
  }
}

// A long double, whichever format it has here, as the nearest Extended.
template <typename LongDouble = long double>
Extended ExtendedFromLongDouble(LongDouble x) {
  if constexpr (std::numeric_limits<LongDouble>::digits == 64) {
    return ToExtended(x);
  } else {
    return ExtendedFromQuad(x);
  }
}

// The double a reference value is stored as.
template <typename Reference = ReferenceExtended>
double StoreReference(Reference x) {
  if constexpr (std::is_same_v<Reference, Extended>) {
    return StoreDouble(x);
  } else {
    return static_cast<double>(x);
  }
}
