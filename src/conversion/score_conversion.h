// From a deviation score to the percentage of the population above it.
//
// The score is standardised, z = (score - 50) / 10, and the area under the
// standard normal density from 0 to z is taken with the composite trapezoid
// rule over 100 equal intervals; the percentage above the score is then
// 50 - 100 * area. Arithmetic is at extended precision; a value is rounded to
// double exactly where it is stored as one, and those stores decide the last
// bits, so each is spelled out. The functions are pure: no state, no I/O.
//
//   TopPercentFor(70) == 2.2753...                  (z = 2; the exact tail is 2.2750...)
//   TopPercentFor(50) == 50                         (exactly)
//   AreaFromMean(-2.5) == -AreaFromMean(2.5)        (for every z)
#pragma once

namespace deviation_rank {

// The deviation scale: a normal score rescaled to this mean and standard
// deviation.
inline constexpr double kScaleMean = 50;
inline constexpr double kScaleSd = 10;

// The answer is a share of the population in per cent: kPercent times it.
// Half the population lies above the mean.
inline constexpr double kPercent = 100;
inline constexpr double kHalfPopulationPercent = 50;

// z = (score - 50) / 10 at extended precision, rounded to double: the
// standardised score.
double StandardisedScore(double score);

// The standard normal density e^(-x^2/2) / sqrt(2 pi): bit for bit
// NormalDensityByDefinition, by the fast road.
double NormalDensity(double x);

// The trapezoid approximation of the integral of NormalDensity from 0 to z;
// negative for negative z.
double AreaFromMean(double z);

// 50 - 100 * AreaFromMean((score - 50) / 10): the top percentage of a score.
double TopPercentFor(double score);

}  // namespace deviation_rank
