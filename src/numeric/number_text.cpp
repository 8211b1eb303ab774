#include "numeric/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "numeric/decimal_powers.h"

namespace deviation_rank {

namespace {

constexpr int kDecimals = 2;
constexpr int kDigitCount = 18;            // digits taken from the scaled value
constexpr int kLargestFixedExponent = 35;  // the fixed form ends at 2^120
constexpr int kSignificantInExponentForm = 2;
constexpr int kExponentWidth = 4;
constexpr std::uint64_t kTenTo18 = 1000000000000000000ULL;
constexpr std::uint64_t kTenTo9 = 1000000000;  // kDigitCount is two halves of nine
// log10(2) in 16-bit fixed point: floor(e * kLog10Of2 / 65536) is a decimal
// exponent that never exceeds that of 2^e.
constexpr int kLog10Of2 = 19728;
// The short road: below kShortRoadLimit a value's 18 digits lie within
// 1e-10 of it in hundredths, so where the value in hundredths is farther than
// kTieMargin from a tie the text is the nearest hundredth's.
constexpr double kShortRoadLimit = 1e4;  // hundredths below 1e6: exact in a double, ulp 1.2e-10
constexpr double kTieMargin = 1e-6;

// A run of decimal digits, with room for a carry into a new first digit.
struct Digits {
  char digit[NumberTextBuffer::kCapacity];
  int count = 0;

  void Append(char c, int times = 1) {
    std::memset(digit + count, c, static_cast<std::size_t>(times));
    count += times;
  }

  // Keeps the first `keep` digits, rounded half up by the first dropped digit
  // alone; a carry out of the front becomes a new leading 1.
  void RoundHalfUp(int keep) {
    const bool up = digit[keep] >= '5';
    count = keep;
    if (!up) return;
    for (int i = keep - 1; i >= 0; --i) {
      if (digit[i] != '9') {
        ++digit[i];
        return;
      }
      digit[i] = '0';
    }
    std::memmove(digit + 1, digit, static_cast<std::size_t>(count));
    digit[0] = '1';
    ++count;
  }
};

}  // namespace

namespace {

// Right-justifies the text that ends at `out` in the field; a longer text
// stands whole.
std::string_view Justified(char* text, const char* out) {
  const auto length = static_cast<int>(out - text);
  const int padding = length < kNumberFieldWidth ? kNumberFieldWidth - length : 0;
  std::memset(text - padding, ' ', static_cast<std::size_t>(padding));
  return {text - padding, static_cast<std::size_t>(length + padding)};
}

// The text of a magnitude below kShortRoadLimit whose hundredths lie clear of
// a tie, or nothing: the same text as the digits give, without them.
std::optional<std::string_view> ShortRoad(double value, NumberTextBuffer& buffer) {
  const double magnitude = std::fabs(value);
  if (!(magnitude < kShortRoadLimit)) return std::nullopt;
  const double hundredths = magnitude * 100;
  const double below = std::floor(hundredths);
  if (std::fabs(hundredths - below - 0.5) <= kTieMargin) return std::nullopt;
  auto rounded = static_cast<std::uint32_t>(below) + (hundredths - below > 0.5 ? 1U : 0U);
  // Written backwards from the last decimal: at least one integer digit.
  char digits[8];
  char* first = digits + sizeof digits;
  for (int written = 0; written < kDecimals + 1 || rounded != 0; ++written, rounded /= 10) {
    *--first = static_cast<char>('0' + rounded % 10);
  }
  char* out = buffer.bytes + kNumberFieldWidth;
  char* const text = out;
  if (std::signbit(value)) *out++ = '-';
  const auto integer_digits = static_cast<std::size_t>(digits + sizeof digits - first - kDecimals);
  std::memcpy(out, first, integer_digits);
  out += integer_digits;
  *out++ = '.';
  std::memcpy(out, first + integer_digits, kDecimals);
  out += kDecimals;
  return Justified(text, out);
}

}  // namespace

std::string_view NumberText(double value, NumberTextBuffer& buffer) {
  if (const std::optional<std::string_view> text = ShortRoad(value, buffer)) return *text;
  const bool negative = std::signbit(value);
  const Extended magnitude = Abs(Extended{value});

  // Scale into [1, 16) (for magnitudes from 10 on); k is the decimal exponent.
  Extended scaled = magnitude;
  int k = 0;
  if (magnitude >= 10) {
    for (;;) {
      const int j = BinaryExponent(scaled) * kLog10Of2 / 65536;
      if (j == 0) break;
      k += j;
      scaled = DivideByPowerOfTen(scaled, j);
    }
  }

  // 18 digits, with a leading 1 in front when the rounding reaches 10^18.
  std::uint64_t n = RoundToInteger(scaled * SmallPowerOfTen(17));
  Digits digits;
  if (n >= kTenTo18) {
    digits.Append('1');
    n -= kTenTo18;
  }
  // Two halves of nine digits, each taken apart in 32-bit steps.
  std::uint32_t halves[2] = {static_cast<std::uint32_t>(n / kTenTo9),
                             static_cast<std::uint32_t>(n % kTenTo9)};
  for (int half = 0; half < 2; ++half) {
    char* const end = digits.digit + digits.count + 9 * (half + 1);
    for (int i = 1; i <= 9; ++i, halves[half] /= 10) {
      end[-i] = static_cast<char>('0' + halves[half] % 10);
    }
  }
  digits.count += kDigitCount;
  // The decimal exponent of the first digit.
  int lead_exponent = k + (digits.count > kDigitCount ? 1 : 0);

  char* out = buffer.bytes + kNumberFieldWidth;  // room for the padding
  char* const text = out;
  if (k <= kLargestFixedExponent) {
    // Digits down to 10^-2; those beyond the 18 taken are zeros.
    const int wanted = lead_exponent + 1 + kDecimals;
    if (wanted >= digits.count) {
      digits.Append('0', wanted - digits.count);
    } else {
      digits.RoundHalfUp(wanted);
    }
    if (negative) *out++ = '-';
    const int integer_digits = digits.count - kDecimals;
    std::memcpy(out, digits.digit, static_cast<std::size_t>(integer_digits));
    out += integer_digits;
    *out++ = '.';
    std::memcpy(out, digits.digit + integer_digits, kDecimals);
    out += kDecimals;
  } else {
    digits.RoundHalfUp(kSignificantInExponentForm);
    if (digits.count > kSignificantInExponentForm) ++lead_exponent;  // carried
    *out++ = negative ? '-' : ' ';
    *out++ = digits.digit[0];
    *out++ = '.';
    *out++ = digits.digit[1];
    *out++ = 'E';
    *out++ = lead_exponent < 0 ? '-' : '+';
    int exponent = lead_exponent < 0 ? -lead_exponent : lead_exponent;
    for (int i = kExponentWidth - 1; i >= 0; --i, exponent /= 10) {
      out[i] = static_cast<char>('0' + exponent % 10);
    }
    out += kExponentWidth;
  }
  return Justified(text, out);
}

}  // namespace deviation_rank
