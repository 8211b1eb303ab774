#include "numeric/shortest_text.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "numeric/big_unsigned.h"

namespace deviation_rank {

namespace {

using namespace big;

Limbs Small(std::uint64_t value) {
  Limbs out = {static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
  Trim(out);
  return out;
}

Limbs TimesPowerOfTen(Limbs a, int power) {
  for (; power >= 9; power -= 9) a = MultiplySmall(a, 1000000000);
  for (; power > 0; --power) a = MultiplySmall(a, 10);
  return a;
}

// The shortest digits of v > 0 and its decimal exponent: v = 0.digits 10^point.
void ShortestDigits(double v, std::string& digits, int& point) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t f = bits & ((std::uint64_t{1} << 52) - 1);
  int e;
  if (biased == 0) {
    e = -1074;
  } else {
    f |= std::uint64_t{1} << 52;
    e = biased - 1075;
  }
  // v = r / s, and the values within m_plus / s above and m_minus / s below
  // round to v (the gap below is half as wide at a power of two). Even
  // significands take the bounds themselves, rounding ties to even.
  const bool even = (f & 1) == 0;
  const bool unequal_gaps = f == (std::uint64_t{1} << 52) && biased > 1;
  Limbs r;
  Limbs s;
  Limbs m_plus;
  Limbs m_minus;
  if (e >= 0) {
    m_minus = ShiftLeft({1}, e);
    m_plus = unequal_gaps ? ShiftLeft(m_minus, 1) : m_minus;
    r = ShiftLeft(Small(f), e + (unequal_gaps ? 2 : 1));
    s = {unequal_gaps ? 4u : 2u};
  } else {
    m_minus = {1};
    m_plus = {unequal_gaps ? 2u : 1u};
    r = ShiftLeft(Small(f), unequal_gaps ? 2 : 1);
    s = ShiftLeft({1}, -e + (unequal_gaps ? 2 : 1));
  }
  // point := ceil(log10(v)), first estimated, then fixed so that
  // r + m_plus < s (<= for even) after scaling.
  point = static_cast<int>(std::ceil(std::log10(v) - 1e-10));
  if (point >= 0) {
    s = TimesPowerOfTen(s, point);
  } else {
    r = TimesPowerOfTen(r, -point);
    m_plus = TimesPowerOfTen(m_plus, -point);
    m_minus = TimesPowerOfTen(m_minus, -point);
  }
  const auto high_enough = [&] {
    const int c = Compare(Add(r, m_plus), s);
    return even ? c >= 0 : c > 0;
  };
  while (high_enough()) {
    s = MultiplySmall(s, 10);
    ++point;
  }
  for (;;) {
    // The scaled value's next digit: r * 10 / s, below 10.
    r = MultiplySmall(r, 10);
    m_plus = MultiplySmall(m_plus, 10);
    m_minus = MultiplySmall(m_minus, 10);
    int digit = 0;
    while (Compare(r, s) >= 0) {
      r = Subtract(r, s);
      ++digit;
    }
    const int low = Compare(r, m_minus);
    const int high = Compare(Add(r, m_plus), s);
    const bool stop_low = even ? low <= 0 : low < 0;
    const bool stop_high = even ? high >= 0 : high > 0;
    if (!stop_low && !stop_high) {
      digits += static_cast<char>('0' + digit);
      continue;
    }
    if (stop_low && stop_high) {
      // Both digits read back; the nearer one, ties to the even digit.
      const int half = Compare(ShiftLeft(r, 1), s);
      if (half > 0 || (half == 0 && digit % 2 == 1)) ++digit;
    } else if (stop_high) {
      ++digit;
    }
    digits += static_cast<char>('0' + digit);
    return;
  }
}

}  // namespace

std::string ShortestText(double value) {
  std::string out = std::signbit(value) ? "-" : "";
  const double magnitude = std::fabs(value);
  if (magnitude == 0) return out + "0";
  std::string digits;
  int point;
  ShortestDigits(magnitude, digits, point);
  const int exponent = point - 1;  // of the first digit
  const std::size_t count = digits.size();
  if (exponent < -4 || exponent >= 16) {
    out.push_back(digits[0]);
    if (count > 1) {
      out.push_back('.');
      out.append(digits, 1, std::string::npos);
    }
    const int shown = exponent < 0 ? -exponent : exponent;
    out.append(exponent < 0 ? "e-" : "e+");
    if (shown < 10) out.push_back('0');
    out.append(std::to_string(shown));
  } else if (point <= 0) {
    out.append("0.");
    out.append(static_cast<std::size_t>(-point), '0');
    out.append(digits);
  } else if (static_cast<std::size_t>(point) >= count) {
    out.append(digits);
    out.append(static_cast<std::size_t>(point) - count, '0');
  } else {
    out.append(digits, 0, static_cast<std::size_t>(point));
    out.push_back('.');
    out.append(digits, static_cast<std::size_t>(point), std::string::npos);
  }
  return out;
}

}  // namespace deviation_rank
