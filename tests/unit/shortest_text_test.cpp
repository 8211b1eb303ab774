// The shortest number text: a table of forms, and random doubles of every
// binade against the C++ library's own shortest conversion (to_chars, Ryu in
// libstdc++): the same significant digits, and the text reads back as the
// value.
#include "numeric/shortest_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <random>
#include <string>

using namespace deviation_rank;

namespace {

TEST(ShortestText, Forms) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {70, "70"},
      {-3.5, "-3.5"},
      {0.0001, "0.0001"},
      {0.00012, "0.00012"},
      {1e-5, "1e-05"},
      {1234567890123456.0, "1234567890123456"},
      {1e16, "1e+16"},
      {12345678901234567890.0, "1.2345678901234567e+19"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {2.2250738585072014e-308, "2.2250738585072014e-308"},  // the least normal, a power of two
      {9007199254740993.0, "9007199254740992"},
      {0.0, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortestText(c.value), c.text) << c.value;
}

// The significant digits of a text, without sign, point, exponent or
// leading and trailing zeros.
std::string Significant(const std::string& text) {
  std::string digits;
  for (const char c : text.substr(0, text.find('e'))) {
    if (c >= '0' && c <= '9') digits += c;
  }
  digits.erase(0, digits.find_first_not_of('0'));
  digits.erase(digits.find_last_not_of('0') + 1);
  return digits;
}

TEST(ShortestText, AgreesWithTheLibrarysShortest) {
  std::mt19937_64 random(27);
  for (int i = 0; i < 100000; ++i) {
    const double value = std::bit_cast<double>(random());
    if (!std::isfinite(value)) continue;
    const std::string text = ShortestText(value);
    char reference[64];
    const auto end = std::to_chars(reference, reference + sizeof reference, value,
                                   std::chars_format::scientific);
    ASSERT_EQ(Significant(text), Significant(std::string(reference, end.ptr)))
        << std::hexfloat << value;
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(value)) << text;
  }
}

}  // namespace
