/*
 * Scales an extended value by a power of ten using one table of 58 nearest extended values: 10^0
 * to 10^31, then 10^(32 k) for k below 16, then 10^(512 k) for k below 10. Three pointers mark
 * where each group starts. Scaling splits n into those three factors and applies them in a fixed
 * order, small then medium then large, rounding once per applied factor. Multiplying and dividing
 * use the same split, so a number read from text and the same number printed as text are scaled
 * alike.
 */
#include "numeric/decimal_powers.h"

namespace deviation_rank {

namespace {

// The nearest extended values of 10^0..10^31, 10^(32 k) and 10^(512 k),
// computed exactly by tools/gen_tables.py. Up to 10^27 they are exact.
// clang-format off
constexpr Extended kPowers[] = {
// BEGIN GENERATED powers (tools/gen_tables.py)
// 10^0 .. 10^31
    ExtendedFromParts(0x8000000000000000, -63),
    ExtendedFromParts(0xA000000000000000, -60),
    ExtendedFromParts(0xC800000000000000, -57),
    ExtendedFromParts(0xFA00000000000000, -54),
    ExtendedFromParts(0x9C40000000000000, -50),
    ExtendedFromParts(0xC350000000000000, -47),
    ExtendedFromParts(0xF424000000000000, -44),
    ExtendedFromParts(0x9896800000000000, -40),
    ExtendedFromParts(0xBEBC200000000000, -37),
    ExtendedFromParts(0xEE6B280000000000, -34),
    ExtendedFromParts(0x9502F90000000000, -30),
    ExtendedFromParts(0xBA43B74000000000, -27),
    ExtendedFromParts(0xE8D4A51000000000, -24),
    ExtendedFromParts(0x9184E72A00000000, -20),
    ExtendedFromParts(0xB5E620F480000000, -17),
    ExtendedFromParts(0xE35FA931A0000000, -14),
    ExtendedFromParts(0x8E1BC9BF04000000, -10),
    ExtendedFromParts(0xB1A2BC2EC5000000, -7),
    ExtendedFromParts(0xDE0B6B3A76400000, -4),
    ExtendedFromParts(0x8AC7230489E80000, 0),
    ExtendedFromParts(0xAD78EBC5AC620000, 3),
    ExtendedFromParts(0xD8D726B7177A8000, 6),
    ExtendedFromParts(0x878678326EAC9000, 10),
    ExtendedFromParts(0xA968163F0A57B400, 13),
    ExtendedFromParts(0xD3C21BCECCEDA100, 16),
    ExtendedFromParts(0x84595161401484A0, 20),
    ExtendedFromParts(0xA56FA5B99019A5C8, 23),
    ExtendedFromParts(0xCECB8F27F4200F3A, 26),
    ExtendedFromParts(0x813F3978F8940984, 30),
    ExtendedFromParts(0xA18F07D736B90BE5, 33),
    ExtendedFromParts(0xC9F2C9CD04674EDF, 36),
    ExtendedFromParts(0xFC6F7C4045812296, 39),
// 10^(32 k), k = 0 .. 15
    ExtendedFromParts(0x8000000000000000, -63),
    ExtendedFromParts(0x9DC5ADA82B70B59E, 43),
    ExtendedFromParts(0xC2781F49FFCFA6D5, 149),
    ExtendedFromParts(0xEFB3AB16C59B14A3, 255),
    ExtendedFromParts(0x93BA47C980E98CE0, 362),
    ExtendedFromParts(0xB616A12B7FE617AA, 468),
    ExtendedFromParts(0xE070F78D3927556B, 574),
    ExtendedFromParts(0x8A5296FFE33CC930, 681),
    ExtendedFromParts(0xAA7EEBFB9DF9DE8E, 787),
    ExtendedFromParts(0xD226FC195C6A2F8C, 893),
    ExtendedFromParts(0x81842F29F2CCE376, 1000),
    ExtendedFromParts(0x9FA42700DB900AD2, 1106),
    ExtendedFromParts(0xC4C5E310AEF8AA17, 1212),
    ExtendedFromParts(0xF28A9C07E9B09C59, 1318),
    ExtendedFromParts(0x957A4AE1EBF7F3D4, 1425),
    ExtendedFromParts(0xB83ED8DC0795A262, 1531),
// 10^(512 k), k = 0 .. 9
    ExtendedFromParts(0x8000000000000000, -63),
    ExtendedFromParts(0xE319A0AEA60E91C7, 1637),
    ExtendedFromParts(0xC976758681750C17, 3338),
    ExtendedFromParts(0xB2B8353B3993A7E4, 5039),
    ExtendedFromParts(0x9E8B3B5DC53D5DE5, 6740),
    ExtendedFromParts(0x8CA554C020A1F0A6, 8441),
    ExtendedFromParts(0xF9895D25D88B5A8B, 10141),
    ExtendedFromParts(0xDD5DC8A2BF27F3F8, 11842),
    ExtendedFromParts(0xC46052028A20979B, 13543),
    ExtendedFromParts(0xAE3511626ED559F0, 15244),
// END GENERATED powers
};
// clang-format on

constexpr const Extended* kSmall = kPowers;        // 10^n, n < 32
// Indexed by (n / 32) % 16. Entry 0 is 10^0 and is skipped by the callers. For example, n = 100
// gives 10^4 from kSmall and entry 3, 10^96, from here.
constexpr const Extended* kMedium = kPowers + 32;  // 10^(32 k), k < 16
// Indexed by n / 512, which is at most 9 for n below 5120.
constexpr const Extended* kLarge = kPowers + 48;   // 10^(512 k), k < 10
// The count pins the group sizes, so the offsets 32 and 48 land on the first entry of the medium
// and large groups.
static_assert(sizeof kPowers / sizeof kPowers[0] == 32 + 16 + 10);

}  // namespace

// No range check, so n must lie in 0..31.
Extended SmallPowerOfTen(int n) {
  return kSmall[n];
}

// Example, n = 1000: 1000 % 32 = 8, (1000 / 32) % 16 = 31 % 16 = 15, 1000 / 512 = 1, giving 10^8 *
// 10^480 * 10^512. A zero medium or large part costs no multiply.
Extended MultiplyByPowerOfTen(Extended value, int n) {
  value *= kSmall[n % 32];
  if (int medium = (n / 32) % 16; medium != 0) value *= kMedium[medium];
  if (int large = n / 512; large != 0) value *= kLarge[large];
  return value;
}

// Divides by the same three factors in the same order, so each step rounds the quotient once. The
// large index n / 512 requires n below 5120.
Extended DivideByPowerOfTen(Extended value, int n) {
  value /= kSmall[n % 32];
  if (int medium = (n / 32) % 16; medium != 0) value /= kMedium[medium];
  if (int large = n / 512; large != 0) value /= kLarge[large];
  return value;
}

}  // namespace deviation_rank
