// Fuzzes the number text with any double, given as 8 bytes. Properties: it
// never crashes or overruns its buffer; the text has the field width, the
// sign of the sign bit and the fixed or exponent form by magnitude; below
// 100 it is the exact decimal expansion rounded half away from zero (near a
// tie below 1 the tie is taken instead), and above it the text stands within
// its rounding and the 18 digits the rules keep.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "numeric/number_text.h"
#include "support/exact_rounding.h"

using namespace deviation_rank;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size != sizeof(double)) return 0;
  double value;
  std::memcpy(&value, data, sizeof value);
  if (!std::isfinite(value)) return 0;  // the results are always finite
  NumberTextBuffer buffer;
  const std::string text(NumberText(value, buffer));

  static const std::regex kFixed(R"( *-?[0-9]+\.[0-9][0-9])");
  static const std::regex kExponent(R"([ -][1-9]\.[0-9]E[+-][0-9]{4})");
  const double magnitude = std::fabs(value);
  const bool fixed = magnitude < 0x1p120;
  if (text.size() < static_cast<std::size_t>(kNumberFieldWidth)) std::abort();
  if (!std::regex_match(text, fixed ? kFixed : kExponent)) std::abort();
  if ((text.find('-') != std::string::npos) != std::signbit(value)) std::abort();
  if (fixed && text.size() > static_cast<std::size_t>(kNumberFieldWidth) && text[0] == ' ') {
    std::abort();  // padding only up to the field
  }

  if (magnitude < 100) {
    if (magnitude < 1 && NearTie(value)) return 0;
    if (text != ExactRounding(value)) std::abort();
    return 0;
  }
  // Fixed form: off by at most half a hundredth, plus the digits beyond the
  // 18th significant one written as 0 and the scaling's last bits. Exponent
  // form: two significant digits.
  const long double written = std::fabs(std::strtold(text.c_str(), nullptr));
  const long double error = std::fabs(written - static_cast<long double>(magnitude));
  const long double allowed = fixed ? 0.005L + magnitude * 1e-17L : magnitude * 0.051L;
  if (error > allowed) std::abort();
  return 0;
}
