#include "numeric/density_definition.h"

#include "numeric/extended_exp.h"

namespace deviation_rank {

namespace {

// 2 pi as the extended value of the decimal 6.283185307179586477; its square
// root is taken at run time, at extended precision.
// BEGIN GENERATED two_pi (tools/gen_tables.py)
constexpr Extended kTwoPi = ExtendedFromParts(0xC90FDAA22168C235, -61);
// END GENERATED two_pi

}  // namespace

Extended ExtendedNormalDensity(double x) {
  const Extended wide = x;
  const Extended q = -(wide * wide) / 2;
  return ExtendedExp(q) / Sqrt(kTwoPi);
}

double NormalDensityByDefinition(double x) {
  return StoreDouble(ExtendedNormalDensity(x));
}

}  // namespace deviation_rank
