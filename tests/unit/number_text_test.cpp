// The number text of a result against fixed cases and against an exact
// decimal reference.
#include "numeric/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "support/exact_rounding.h"

using namespace deviation_rank;

namespace {

struct TextCase {
  double value;
  const char* text;
};

TEST(NumberText, FixedCases) {
  const TextCase cases[] = {
      {0.0, " 0.00"},
      {-0.0, "-0.00"},
      {-0.004, "-0.00"},
      {-3e-8, "-0.00"},
      {2.275, " 2.27"},   // the double lies below the tie
      {15.865, "15.87"},  // the double lies above the tie
      {0.125, " 0.13"},   // an exact tie rounds up
      {0.015, " 0.02"},   // within 5e-18 below the tie counts as the tie
      {50.0, "50.00"},
      {99.995, "100.00"},  // a carry into a new leading digit; longer than the field
      {-148.47, "-148.47"},
      {1e20, "100000000000000000000.00"},
      {1e23, "99999999999999991600000.00"},  // zeros beyond the 18th digit
      // A leading 1 stands before 18 more digits where the scaled value is 10
      // or more, with no carry: this one scales to 12.3...
      {12345678901234567890.0, "12345678901234567170.00"},
      // The largest double below 2^120: the last in fixed form, with 19 digits.
      {0x1.fffffffffffffp119, "1329227995784915725000000000000000000.00"},
      {0x1p120, " 1.3E+0036"},
      {-1.995e98, "-2.0E+0098"},
      {9.96e40, " 1.0E+0041"},  // the rounding carries into the exponent
      {1.7976931348623157e308, " 1.8E+0308"},
      {5e-324, " 0.00"},
  };
  for (const TextCase& c : cases) {
    NumberTextBuffer buffer;
    EXPECT_EQ(NumberText(c.value, buffer), c.text) << "value " << c.value;
  }
}

TEST(NumberText, AgreesWithExactDecimalRounding) {
  std::mt19937_64 random(20261211);
  std::uniform_real_distribution<double> magnitude(0.0, 100.0);
  NumberTextBuffer buffer;
  int compared = 0;
  for (int i = 0; i < 200000; ++i) {
    double value = magnitude(random);
    if (i % 2) value = -value;
    if (std::fabs(value) < 1 && NearTie(value)) continue;
    ASSERT_EQ(NumberText(value, buffer), ExactRounding(value)) << std::hexfloat << value;
    ++compared;
  }
  // Doubles that lie on or next to a tie, where the rounding is decided.
  for (int hundredths = 0; hundredths < 10000; ++hundredths) {
    const double tie = (hundredths + 0.5) / 100;
    for (double value : {std::nextafter(tie, 0.0), tie, std::nextafter(tie, 200.0)}) {
      if (value < 1) continue;
      ASSERT_EQ(NumberText(value, buffer), ExactRounding(value)) << std::hexfloat << value;
      ++compared;
    }
  }
  EXPECT_GT(compared, 200000);
}

// Below 10^4 a value clear of a tie takes the short road, one near a tie the
// digits; both agree with the exact rounding on either side of the border
// between them and of the one at 10^4.
TEST(NumberText, ShortRoadAndDigitsAgree) {
  std::mt19937_64 random(20261213);
  std::uniform_real_distribution<double> magnitude(0.0, 2e4);
  NumberTextBuffer buffer;
  for (int i = 0; i < 200000; ++i) {
    const double value = magnitude(random);
    const double hundredths = value * 100;
    if (std::fabs(hundredths - std::floor(hundredths) - 0.5) < 1e-9) continue;
    ASSERT_EQ(NumberText(value, buffer), ExactRounding(value)) << std::hexfloat << value;
  }
  for (const double tie : {0.125, 2.275, 15.865, 9999.995, 10000.005}) {
    for (const double offset : {0.0, 0.5e-8, 0.99e-8, 1.01e-8, 2e-8, 1e-6}) {
      for (const double value : {tie - offset, tie + offset}) {
        ASSERT_EQ(NumberText(value, buffer), ExactRounding(value)) << std::hexfloat << value;
      }
    }
  }
  EXPECT_EQ(NumberText(9999.996, buffer), "10000.00");  // the carry at the border
  EXPECT_EQ(NumberText(-9999.994, buffer), "-9999.99");
}

}  // namespace
