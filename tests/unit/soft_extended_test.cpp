// The software extended type against the x87 itself, bit for bit and flag
// for flag: a table of the edge cases that matter, and 10^7 random operand
// pairs per operation. Built wherever there is an x87, in either build.
#include "numeric/soft_extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/samples.h"
#include "support/x87.h"

using namespace deviation_rank;

namespace {

long double Hard(SoftExtended x) {
  return X87FromBits({x.Significand(), x.SignExponent()});
}

SoftExtended Soft(long double h) {
  return SoftExtended::FromBits(BitsOfX87(h));
}

std::string Show(SoftExtended x) {
  char text[64];
  std::snprintf(text, sizeof text, "%04X:%016llX", x.SignExponent(),
                static_cast<unsigned long long>(x.Significand()));
  return text;
}

// The invalid and overflow flags of the last operation, as a pair of bits.
int HardFlags() {
  const std::uint16_t raised = x87::StatusWord();
  return ((raised & x87::kInvalid) != 0 ? 1 : 0) | ((raised & x87::kOverflow) != 0 ? 2 : 0);
}
int SoftFlags() {
  const ExtendedFlagSet flags = SoftExtendedFlags();
  return (flags.invalid ? 1 : 0) | (flags.overflow ? 2 : 0);
}
void ClearFlags() {
  x87::ClearExceptions();
  ClearSoftExtendedFlags();
}

enum class Operation { kAdd, kSubtract, kMultiply, kDivide, kSqrt, kScale, kCount };
const char* const kOperationNames[] = {"+", "-", "*", "/", "sqrt", "scale"};

// The operation on both, compared; returns whether they agree.
bool Agree(Operation operation, SoftExtended a, SoftExtended b, int n, std::string& why) {
  ClearFlags();
  volatile long double ha = Hard(a);
  volatile long double hb = Hard(b);
  volatile long double hard = 0;
  switch (operation) {
    case Operation::kAdd: hard = ha + hb; break;
    case Operation::kSubtract: hard = ha - hb; break;
    case Operation::kMultiply: hard = ha * hb; break;
    case Operation::kDivide: hard = ha / hb; break;
    case Operation::kSqrt: hard = std::sqrt(ha); break;
    case Operation::kScale: hard = std::ldexp(ha, n); break;
    case Operation::kCount: break;
  }
  const int hard_flags = HardFlags();
  SoftExtended soft;
  switch (operation) {
    case Operation::kAdd: soft = a + b; break;
    case Operation::kSubtract: soft = a - b; break;
    case Operation::kMultiply: soft = a * b; break;
    case Operation::kDivide: soft = a / b; break;
    case Operation::kSqrt: soft = a.Sqrt(); break;
    case Operation::kScale: soft = a.Scaled(n); break;
    case Operation::kCount: break;
  }
  const int soft_flags = SoftFlags();
  const SoftExtended expected = Soft(static_cast<long double>(hard));
  // ldexp comes from the C library, which is not asked for x87 flags.
  const bool flags_agree = operation == Operation::kScale || hard_flags == soft_flags;
  if (expected.SignExponent() == soft.SignExponent() &&
      expected.Significand() == soft.Significand() && flags_agree) {
    return true;
  }
  why = Show(a) + " " + kOperationNames[static_cast<int>(operation)] + " " +
        (operation == Operation::kScale ? std::to_string(n) : Show(b)) + ": x87 " + Show(expected) +
        " flags " + std::to_string(hard_flags) + ", software " + Show(soft) + " flags " +
        std::to_string(soft_flags);
  return false;
}

// Conversions and comparisons; returns whether they agree.
bool ConversionsAgree(SoftExtended a, SoftExtended b, double d, std::int64_t i, std::string& why) {
  const long double ha = Hard(a);
  const long double hb = Hard(b);
  ClearFlags();
  volatile double hard_double = static_cast<double>(ha);
  const int hard_flags = HardFlags();
  const double soft_double = a.ToDouble();
  const int soft_flags = SoftFlags();
  if (std::memcmp(const_cast<double*>(&hard_double), &soft_double, sizeof soft_double) != 0 ||
      hard_flags != soft_flags) {
    why = "to double " + Show(a);
    return false;
  }
  ClearFlags();
  const SoftExtended from_double = d;
  const bool double_agrees =
      Soft(static_cast<long double>(d)).SignExponent() == from_double.SignExponent() &&
      Soft(static_cast<long double>(d)).Significand() == from_double.Significand();
  const SoftExtended from_integer = i;
  const bool integer_agrees =
      Soft(static_cast<long double>(i)).SignExponent() == from_integer.SignExponent() &&
      Soft(static_cast<long double>(i)).Significand() == from_integer.Significand();
  if (!double_agrees || !integer_agrees) {
    why = "from double or integer " + std::to_string(d) + " " + std::to_string(i);
    return false;
  }
  ClearFlags();
  const bool hard_order[] = {ha == hb, ha != hb, ha<hb, ha <= hb, ha> hb, ha >= hb};
  const int hard_compare_flags = HardFlags();
  const bool soft_order[] = {a == b, a != b, a<b, a <= b, a> b, a >= b};
  const int soft_compare_flags = SoftFlags();
  for (int k = 0; k < 6; ++k) {
    if (hard_order[k] != soft_order[k] || hard_compare_flags != soft_compare_flags) {
      why = "comparison " + std::to_string(k) + " of " + Show(a) + " and " + Show(b);
      return false;
    }
  }
  return true;
}

// Operands of every kind that matters: normal values of any exponent and
// near the ends of the range and of 1, subnormals, significands next to
// powers of two (carries), zeros, infinities, quiet NaNs.
SoftExtended RandomOperand(std::mt19937_64& random) {
  std::uint64_t significand = random();
  std::uint16_t biased;
  switch (random() % 8) {
    case 0: biased = static_cast<std::uint16_t>(random() % 64); break;                // smallest
    case 1: biased = static_cast<std::uint16_t>(0x7FFE - random() % 64); break;       // largest
    case 2: biased = static_cast<std::uint16_t>(16383 - 70 + random() % 140); break;  // near 1
    default: biased = static_cast<std::uint16_t>(random() % 0x7FFF); break;
  }
  if (random() % 8 == 0) significand = (significand & 7) | ~std::uint64_t{0} << 61;  // runs of ones
  if (random() % 8 == 0) significand &= ~std::uint64_t{0} << (random() % 64);        // short ones
  if (biased == 0) {
    significand &= ~(std::uint64_t{1} << 63);  // a subnormal
  } else {
    significand |= std::uint64_t{1} << 63;
  }
  switch (random() % 64) {
    case 0:
      biased = 0;
      significand = 0;
      break;  // zero
    case 1:
      biased = 0x7FFF;
      significand = std::uint64_t{1} << 63;
      break;  // infinity
    case 2:
      biased = 0x7FFF;
      significand |= std::uint64_t{3} << 62;
      break;  // quiet NaN
    default: break;
  }
  const std::uint16_t sign = random() % 2 ? 0x8000 : 0;
  return SoftExtended::FromBits({significand, static_cast<std::uint16_t>(sign | biased)});
}

TEST(SoftExtended, EdgeCasesAgreeWithTheX87) {
  const long double max = std::numeric_limits<long double>::max();
  const long double min = std::numeric_limits<long double>::min();
  const long double tiny = std::numeric_limits<long double>::denorm_min();
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double one_ulp = 0x1p-63L;
  const long double half_ulp = 0x1p-64L;
  const struct {
    long double a;
    long double b;
  } kPairs[] = {
      {1, half_ulp},                        // a tie, to even: 1
      {1 + one_ulp, half_ulp},              // a tie, to even: up
      {1, half_ulp + 0x1p-120L},            // just above the tie
      {2 - one_ulp, one_ulp},               // a carry out of the significand
      {0x1.fffffffffffffffep0L, 0x1p-64L},  // a tie at a carry
      {max, max},                           // overflow to infinity
      {max, -max},                          // exact cancellation: +0
      {-0.0L, -0.0L},                       // -0 + -0 is -0
      {-0.0L, 0.0L},
      {min, -tiny},      // down into the subnormals
      {tiny, tiny},      // subnormal sums
      {tiny, 0.5L},      // below half the smallest subnormal
      {min, 0.5L},       // a subnormal product, exactly
      {3 * tiny, 0.5L},  // a subnormal tie
      {inf, inf},
      {inf, -inf},   // invalid
      {0.0L, inf},   // 0 * inf invalid
      {0.0L, 0.0L},  // 0 / 0 invalid
      {-1, 0.0L},    // sqrt(-1) invalid; -1 / 0
      {-0.0L, 1},    // sqrt(-0) is -0
      {max, min},
      {1e4000L, 1e-4000L},
      {7, 3},
      {0x1.8p16383L, 0x1p-16445L},
  };
  std::string why;
  for (const auto& pair : kPairs) {
    for (int op = 0; op < static_cast<int>(Operation::kCount); ++op) {
      EXPECT_TRUE(Agree(static_cast<Operation>(op), Soft(pair.a), Soft(pair.b), -16445, why))
          << why;
      EXPECT_TRUE(Agree(static_cast<Operation>(op), Soft(pair.a), Soft(pair.b), 40, why)) << why;
      EXPECT_TRUE(ConversionsAgree(Soft(pair.a), Soft(pair.b), static_cast<double>(pair.b), 0, why))
          << why;
    }
  }
  // Conversions at the ends of the double range, ties included.
  for (long double x : {0x1.fffffffffffff7ffp1023L, 0x1.fffffffffffff8p1023L, 0x1p1024L, 0x1p-1075L,
                        0x1.0000000000000002p-1075L, 0x1.8p-1074L, 0x1.00000000000008p0L,
                        0x1.00000000000018p0L, -0x1p-1080L}) {
    EXPECT_TRUE(ConversionsAgree(Soft(x), Soft(x), 0, INT64_MIN, why)) << why;
  }
  ClearFlags();
}

TEST(SoftExtended, RandomOperandsAgreeWithTheX87) {
  std::mt19937_64 random(12);
  const int pairs = Samples(10000000);
  std::vector<long> differences(static_cast<int>(Operation::kCount) + 1, 0);
  std::string why;
  std::string first;
  for (int i = 0; i < pairs; ++i) {
    const SoftExtended a = RandomOperand(random);
    const SoftExtended b = RandomOperand(random);
    const int n = static_cast<int>(random() % 33000) - 16500;
    for (int op = 0; op < static_cast<int>(Operation::kCount); ++op) {
      if (!Agree(static_cast<Operation>(op), a, b, n, why)) {
        if (differences[op]++ == 0 && first.empty()) first = why;
      }
    }
    const double d = std::bit_cast<double>(random());
    const auto integer = static_cast<std::int64_t>(random() >> (random() % 64));
    if (!ConversionsAgree(a, b, d, random() % 2 ? integer : -integer, why)) {
      if (differences.back()++ == 0 && first.empty()) first = why;
    }
  }
  ClearFlags();
  long total = 0;
  for (long count : differences) total += count;
  std::printf("%d random operand pairs, %ld differences\n", pairs, total);
  EXPECT_EQ(total, 0) << first;
}

}  // namespace
