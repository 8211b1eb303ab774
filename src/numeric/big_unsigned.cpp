// Big unsigned integers of 32-bit limbs, least significant first, with
// just the operations the exact statistics and the shortest number text
// need. Plain schoolbook arithmetic: the numbers have a few thousand bits at
// most, and each is worked on a handful of times.
#include "numeric/big_unsigned.h"

#include <bit>

namespace deviation_rank {

namespace big {

void Trim(Limbs& a) {
  while (!a.empty() && a.back() == 0) a.pop_back();
}

int BitLength(const Limbs& a) {
  if (a.empty()) return 0;
  return static_cast<int>(32 * (a.size() - 1)) + std::bit_width(a.back());
}

bool Bit(const Limbs& a, int i) {
  const std::size_t limb = static_cast<std::size_t>(i / 32);
  return limb < a.size() && ((a[limb] >> (i % 32)) & 1) != 0;
}

// a += value * 2^shift, for value below 2^128 given as two 64-bit halves.
void AddShifted(Limbs& a, std::uint64_t low, std::uint64_t high, int shift) {
  const std::size_t first = static_cast<std::size_t>(shift / 32);
  const int offset = shift % 32;
  // The value's bits from the first limb on: up to 128 + 31 bits, 5 limbs.
  std::uint32_t parts[6] = {};
  for (int i = 0; i < 4; ++i) {
    const std::uint64_t word = i < 2 ? low : high;
    const std::uint32_t limb = static_cast<std::uint32_t>(word >> (32 * (i % 2)));
    parts[i] |= limb << offset;
    if (offset != 0) parts[i + 1] |= limb >> (32 - offset);
  }
  if (a.size() < first + 7) a.resize(first + 7, 0);
  std::uint64_t carry = 0;
  std::size_t i = first;
  for (int j = 0; j < 6; ++j, ++i) {
    const std::uint64_t sum = std::uint64_t{a[i]} + parts[j] + carry;
    a[i] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
  for (; carry != 0; ++i) {
    if (i == a.size()) a.push_back(0);
    const std::uint64_t sum = std::uint64_t{a[i]} + carry;
    a[i] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
}

int Compare(const Limbs& a, const Limbs& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

// a - b, for trimmed a >= b.
Limbs Subtract(const Limbs& a, const Limbs& b) {
  Limbs out(a.size());
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::int64_t d = std::int64_t{a[i]} - (i < b.size() ? b[i] : 0) - borrow;
    borrow = d < 0;
    out[i] = static_cast<std::uint32_t>(d + (borrow << 32));
  }
  Trim(out);
  return out;
}

Limbs Add(const Limbs& a, const Limbs& b) {
  const Limbs& longer = a.size() >= b.size() ? a : b;
  const Limbs& shorter = a.size() >= b.size() ? b : a;
  Limbs out(longer.size() + 1, 0);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < longer.size(); ++i) {
    const std::uint64_t sum =
        std::uint64_t{longer[i]} + (i < shorter.size() ? shorter[i] : 0) + carry;
    out[i] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
  out[longer.size()] = static_cast<std::uint32_t>(carry);
  Trim(out);
  return out;
}

Limbs Multiply(const Limbs& a, const Limbs& b) {
  Limbs out(a.size() + b.size(), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.size(); ++j) {
      const std::uint64_t t = std::uint64_t{a[i]} * b[j] + out[i + j] + carry;
      out[i + j] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    out[i + b.size()] = static_cast<std::uint32_t>(carry);
  }
  Trim(out);
  return out;
}

Limbs MultiplySmall(const Limbs& a, std::uint32_t m) {
  Limbs out(a.size() + 1, 0);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::uint64_t t = std::uint64_t{a[i]} * m + carry;
    out[i] = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  out[a.size()] = static_cast<std::uint32_t>(carry);
  Trim(out);
  return out;
}

// a / d, rounded down; remainder says whether anything was left over.
Limbs DivideSmall(const Limbs& a, std::uint32_t d, bool& remainder) {
  Limbs out(a.size());
  std::uint64_t rest = 0;
  for (std::size_t i = a.size(); i-- > 0;) {
    const std::uint64_t t = (rest << 32) | a[i];
    out[i] = static_cast<std::uint32_t>(t / d);
    rest = t % d;
  }
  remainder = remainder || rest != 0;
  Trim(out);
  return out;
}

Limbs ShiftLeft(const Limbs& a, int shift) {
  if (a.empty()) return a;
  const std::size_t limbs = static_cast<std::size_t>(shift / 32);
  const int bits = shift % 32;
  Limbs out(a.size() + limbs + 1, 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    out[i + limbs] |= a[i] << bits;
    if (bits != 0) out[i + limbs + 1] |= a[i] >> (32 - bits);
  }
  Trim(out);
  return out;
}

// The integer square root, rounded down, by the digit-by-digit method;
// exact says whether it is the root exactly.
Limbs SquareRoot(const Limbs& a, bool& exact) {
  Limbs root;
  Limbs rest;  // what is left of a's leading bits once root^2 is taken off
  const int top = (BitLength(a) + 1) / 2 * 2;
  for (int bit = top - 2; bit >= 0; bit -= 2) {
    // rest := rest * 4 + the next two bits of a; trial := root * 4 + 1.
    rest = ShiftLeft(rest, 2);
    const std::uint32_t two = (Bit(a, bit + 1) ? 2u : 0u) | (Bit(a, bit) ? 1u : 0u);
    if (two != 0) {
      if (rest.empty()) rest.push_back(0);
      rest[0] |= two;
    }
    Limbs trial = ShiftLeft(root, 2);
    if (trial.empty()) trial.push_back(0);
    trial[0] |= 1;
    root = ShiftLeft(root, 1);
    if (Compare(rest, trial) >= 0) {
      rest = Subtract(rest, trial);
      if (root.empty()) root.push_back(0);
      root[0] |= 1;
    }
  }
  exact = rest.empty();
  return root;
}

}  // namespace big

}  // namespace deviation_rank
