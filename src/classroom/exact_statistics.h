// The statistics of a class's scores, exactly: the sum of every score and of
// every square is kept as a big integer, with nothing rounded, and the mean
// and the standard deviation are the exact values correctly rounded to
// double (to nearest, ties to even). So every build gives the same bits,
// whatever its floating point, and a million scores lose nothing.
//
//   ExactMoments moments;
//   moments.Add(50);
//   moments.Add(70);
//   moments.Add(90);
//   moments.Mean() == 70
//   moments.Sd(Divisor::kPopulation) == 16.32993161855452  (sqrt(800 / 3))
//   moments.Sd(Divisor::kSample) == 20  (sqrt(800 / 2))
//   MeanOfTwo(1e308, 1e308) == 1e308                      ((a + b) / 2 overflows)
//
// A double x = m 2^e (m an integer below 2^53, e >= -1074) adds m 2^(e+1074)
// to the sum and m^2 2^(2e+2148) to the sum of squares: integers of at most
// 2,100 and 4,200 bits, and a few more for the count.
#pragma once

#include <cstdint>
#include <vector>

namespace deviation_rank {

// Which variance: the population's, over N (as a 偏差値 is defined), or the
// sample's, over N - 1.
enum class Divisor { kPopulation, kSample };

class ExactMoments {
 public:
  // Adds a finite score.
  void Add(double score);

  std::uint32_t Count() const { return count_; }
  // The sum, correctly rounded (an infinity where it leaves the doubles).
  double Sum() const;
  // The mean, correctly rounded; needs Count() >= 1.
  double Mean() const;
  // The square root of sum((x - mean)^2) / N (or N - 1), correctly rounded;
  // needs Count() >= 1 (>= 2 for the sample's).
  double Sd(Divisor divisor) const;

 private:
  // The sum over divisor, correctly rounded.
  double Ratio(std::uint32_t divisor) const;
  // |the sum|, in units of 2^-1074, and its sign.
  std::vector<std::uint32_t> SumMagnitude(bool& below_zero) const;

  // Limbs of 32 bits, least significant first.
  using Limbs = std::vector<std::uint32_t>;

  Limbs positive_;  // the sum of the positive scores, in units of 2^-1074
  Limbs negative_;  // of the negative scores' magnitudes
  Limbs squares_;   // the sum of the squares, in units of 2^-2148
  std::uint32_t count_ = 0;
};

// (a + b) / 2, correctly rounded: the median of an even count.
double MeanOfTwo(double a, double b);

// The most scores one ExactMoments takes: the count is a 32-bit integer.
inline constexpr std::uint32_t kMostScores = 0xFFFFFFFF;

}  // namespace deviation_rank
