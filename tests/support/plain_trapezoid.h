// The trapezoid rule of the conversion written plainly, step by step, with
// the density by its definition: the bits every road must give. Templated on
// the extended arithmetic it is written in: ReferenceExtended (the x87's
// own wherever there is one, so that the software type is checked against
// the hardware) by default, or the program's Extended.
#pragma once

#include "numeric/density_definition.h"
#include "support/wide.h"

using namespace deviation_rank;

// s := f(0) / 2; s := f(t_i) + s with t_i := t_(i-1) + step, i = 1 ..
// intervals - 1; s := f(end) / 2 + s: each step at extended precision and
// stored as double.
template <typename Wide = ReferenceExtended>
double PlainTrapezoidSum(double step, double end, int intervals) {
  double s = StoreReference<Wide>(Wide{NormalDensityByDefinition(0)} / 2);
  double t = 0;
  for (int i = 1; i < intervals; ++i) {
    t = StoreReference<Wide>(Wide{t} + step);
    s = StoreReference<Wide>(Wide{NormalDensityByDefinition(t)} + s);
  }
  return StoreReference<Wide>(Wide{NormalDensityByDefinition(end)} / 2 + s);
}

// AreaFromMean(z): h := z / 100, and the sum of 100 intervals times h.
template <typename Wide = ReferenceExtended>
double PlainAreaFromMean(double z) {
  const double h = StoreReference<Wide>(Wide{z} / 100);
  return StoreReference<Wide>(Wide{PlainTrapezoidSum<Wide>(h, z, 100)} * h);
}
