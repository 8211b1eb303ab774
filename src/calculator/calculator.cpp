#include "calculator/calculator.h"

#include <cmath>
#include <limits>

#include "conversion/score_conversion.h"
#include "numeric/density_definition.h"
#include "numeric/extended.h"
#include "numeric/number_reader.h"

namespace deviation_rank {

namespace {

constexpr Extended kHundredths = 100;

}  // namespace

ScoreReading ReadScore(std::string_view token) {
  using Status = ScoreReading::Status;
  const NumberReading reading = ReadNumber(token);
  switch (reading.status) {
    case NumberReading::Status::kNotANumber: return {Status::kNotANumber, 0};
    case NumberReading::Status::kOverflow: return {Status::kTooLarge, 0};
    case NumberReading::Status::kNumber: break;
  }
  if (!IsFinite(reading.value)) return {Status::kInfinite, 0};
  const double value = StoreDouble(reading.value);
  if (std::isinf(value)) return {Status::kTooLarge, 0};
  return {Status::kNumber, value};
}

std::optional<NoAnswer> SdRefusal(double sd) {
  if (!(sd > 0)) return NoAnswer::kSdNotAboveZero;
  return std::nullopt;
}

std::optional<NoAnswer> PeopleRefusal(double people) {
  if (!(people >= 1 && people <= static_cast<double>(kMostPeople)) ||
      people != std::floor(people)) {
    return NoAnswer::kPeopleOutOfRange;
  }
  return std::nullopt;
}

std::optional<NoAnswer> PeopleRefusal(std::int64_t people) {
  if (people < 1 || people > kMostPeople) return NoAnswer::kPeopleOutOfRange;
  return std::nullopt;
}

namespace {

// A result stored as double, or beyond the doubles.
Outcome Stored(Extended value) {
  const double stored = StoreDouble(value);
  if (!std::isfinite(stored)) return {0, NoAnswer::kBeyondDoubles};
  return {stored, std::nullopt};
}

}  // namespace

Outcome HensachiOfRaw(double raw, double mean, double sd) {
  if (const auto refused = SdRefusal(sd)) return {0, refused};
  return Stored(Extended{kScaleMean} + Extended{kScaleSd} * (Extended{raw} - mean) / Extended{sd});
}

Outcome RawScoreFor(double hensachi, double mean, double sd) {
  if (const auto refused = SdRefusal(sd)) return {0, refused};
  return Stored(Extended{mean} +
                (Extended{hensachi} - kScaleMean) * Extended{sd} / Extended{kScaleSd});
}

Outcome SdFor(double raw, double mean, double hensachi) {
  if (hensachi == kScaleMean) return {0, NoAnswer::kAnySdFits};
  const double sd =
      StoreDouble(Extended{kScaleSd} * (Extended{raw} - mean) / (Extended{hensachi} - kScaleMean));
  // Above the doubles' range only a positive quotient is too large; one of
  // 0 or below, or one that rounds to 0, fits no sd.
  if (sd == std::numeric_limits<double>::infinity()) return {0, NoAnswer::kBeyondDoubles};
  if (!(sd > 0)) return {0, NoAnswer::kNoSdFits};
  return {sd, std::nullopt};
}

std::string_view AnswerText(double top_percent, NumberTextBuffer& buffer) {
  std::string_view text = NumberText(top_percent, buffer);
  text.remove_prefix(text.find_first_not_of(' '));
  return text;
}

std::int64_t AnswerHundredths(double top_percent) {
  NumberTextBuffer buffer;
  const std::string_view text = AnswerText(top_percent, buffer);
  std::int64_t hundredths = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') hundredths = hundredths * 10 + (c - '0');
  }
  return text.front() == '-' ? -hundredths : hundredths;
}

std::int64_t RankAmong(double top_percent, std::int64_t people) {
  const Extended place = Extended{top_percent} * static_cast<double>(people) / Extended{kPercent};
  if (!(place >= 1)) return 1;  // below 1, negative or not a number: the first
  if (place >= static_cast<double>(people)) return people;
  // floor(place), for 1 <= place < 2^53.
  const std::uint64_t nearest = RoundToInteger(place);
  const auto below =
      static_cast<std::int64_t>(nearest) - (static_cast<Extended>(nearest) > place ? 1 : 0);
  return below + 1;
}

double ScoreOfHundredths(std::int64_t hundredths) {
  return StoreDouble(Extended{static_cast<double>(hundredths)} / kHundredths);
}

std::optional<ScoreAndAnswer> LowestScoreForTopPercent(double target) {
  // The target as the decimal it was typed as: the largest whole number of
  // hundredths it holds. The double of a typed "0.29" lies a hair below
  // 0.29, so a target within kTypedTolerance of a hundredth is that one.
  constexpr Extended kTypedTolerance = 1e-6;  // hundredths
  const Extended hundredths = Extended{target} * kHundredths + kTypedTolerance;
  if (!(hundredths >= 0)) return std::nullopt;  // below every answer of the range
  const auto limit = static_cast<std::int64_t>(StoreDouble(hundredths));  // truncates: floor
  const auto fits = [&](std::int64_t score) {
    return AnswerHundredths(TopPercentFor(ScoreOfHundredths(score))) <= limit;
  };
  std::int64_t low = kLookupLowest;
  std::int64_t high = kLookupHighest;
  if (!fits(high)) return std::nullopt;
  // The printed answer never rises over the range: the first score that
  // fits lies in [low, high], and high fits.
  while (low < high) {
    const std::int64_t middle = low + (high - low) / 2;
    if (fits(middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  const double score = ScoreOfHundredths(low);
  return ScoreAndAnswer{score, TopPercentFor(score)};
}

namespace {

// Below this z the series, from it on the continued fraction.
constexpr Extended kSeriesBelow = 3;
// Terms of the series for z < 3: z^(2n+1) / (2n+1)!! falls below 2^-70 of
// the sum well before n = 60.
constexpr int kSeriesTerms = 60;
// Depth of the continued fraction for z >= 3: its error falls like
// e^(-2 z sqrt(depth)), below 2^-80 at z = 3.
constexpr int kFractionDepth = 100;

// Q(z), the upper tail of the standard normal, for z >= 0, at extended
// precision; phi is the density at z.
Extended UpperTail(Extended z, Extended phi) {
  if (z < kSeriesBelow) {
    // Q = 1/2 - phi (z + z^3/3 + z^5/(3 5) + ...): positive terms, and at
    // z < 3 the difference loses under 3 of the 19 decimal digits.
    Extended term = z;
    Extended sum = z;
    const Extended square = z * z;
    for (int n = 1; n < kSeriesTerms; ++n) {
      term = term * square / (2 * n + 1);
      sum = sum + term;
    }
    return Extended{0.5} - phi * sum;
  }
  // Laplace: Q = phi / (z + 1/(z + 2/(z + 3/(z + ...)))), from the bottom.
  Extended fraction = z;
  for (int k = kFractionDepth; k >= 1; --k) fraction = z + k / fraction;
  return phi / fraction;
}

}  // namespace

double UpperTailPercent(double z) {
  const Extended magnitude = Abs(Extended{z});
  const Extended tail = UpperTail(magnitude, ExtendedNormalDensity(z));
  return StoreDouble(Extended{kPercent} * (SignBit(Extended{z}) ? 1 - tail : tail));
}

double ExactTopPercent(double score) {
  return UpperTailPercent(StandardisedScore(score));
}

}  // namespace deviation_rank
