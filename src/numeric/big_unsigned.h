// Big unsigned integers, just large enough for exact statistics and exact
// number text: a vector of 32-bit limbs, least significant first, trimmed of
// leading zero limbs (zero is empty).
//
//   big::Limbs ten = {10};
//   big::MultiplySmall(big::ShiftLeft(ten, 32), 3) == big::Limbs{0, 30}    (30 * 2^32)
#pragma once

#include <cstdint>
#include <vector>

namespace deviation_rank {

namespace big {

using Limbs = std::vector<std::uint32_t>;

// Drops leading zero limbs.
void Trim(Limbs& a);
// The number of bits, 0 for zero.
int BitLength(const Limbs& a);
// Bit i, from 0.
bool Bit(const Limbs& a, int i);
// a += (high 2^64 + low) 2^shift; a need not be trimmed, and may be left untrimmed.
void AddShifted(Limbs& a, std::uint64_t low, std::uint64_t high, int shift);
// -1, 0 or 1 as trimmed a is below, equal to or above trimmed b.
int Compare(const Limbs& a, const Limbs& b);
// a + b.
Limbs Add(const Limbs& a, const Limbs& b);
// a - b, for a >= b.
Limbs Subtract(const Limbs& a, const Limbs& b);
Limbs Multiply(const Limbs& a, const Limbs& b);
Limbs MultiplySmall(const Limbs& a, std::uint32_t m);
// a / d rounded down; remainder becomes true where anything was left over.
Limbs DivideSmall(const Limbs& a, std::uint32_t d, bool& remainder);
Limbs ShiftLeft(const Limbs& a, int shift);
// The integer square root, rounded down; exact says whether it is exact.
Limbs SquareRoot(const Limbs& a, bool& exact);

}  // namespace big

}  // namespace deviation_rank
