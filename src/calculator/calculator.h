// The calculator: what people ask of a 偏差値 besides the dialogue's one
// answer, each answered by the program's own conversion, bit for bit.
//
//   HensachiOfRaw(72, 60, 8).value    == 65                 (50 + 10 * 12 / 8)
//   TopPercentFor(70)                 == 2.2753...          (the classic answer)
//   NumberTextBuffer b;
//   AnswerText(TopPercentFor(70), b)  == "2.28"             (the dialogue's digits)
//   RankAmong(2.2753, 1000)           == 23                 (about 23rd of 1,000)
//   LowestScoreForTopPercent(5)->score == 66.45
//   AnswerText(LowestScoreForTopPercent(5)->top_percent, b) == "5.00"
//   ExactTopPercent(80)               == 0.1349...          (the normal tail: 0.13)
//
// Pure: no state, no input or output. The classic answer is the trapezoid
// value that the dialogue prints; the exact tail is labelled as such wherever
// it is shown, and never stands in for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "numeric/number_text.h"

namespace deviation_rank {

// A score token read as the dialogue reads it and stored as a double, or why
// not: "70" -> 70; "70abc" -> kNotANumber; "1e400" -> kTooLarge;
// "1e6000" -> kInfinite.
struct ScoreReading {
  enum class Status {
    kNumber,      // value holds the score
    kNotANumber,  // the token breaks the number's form
    kTooLarge,    // finite, but beyond the double range
    kInfinite,    // the token's exponent makes it infinite
  };
  Status status = Status::kNumber;
  double value = 0;
};
ScoreReading ReadScore(std::string_view token);

// Why a question has no answer. These are the calculator's domain rules,
// all of them: each front end (the command line, the C interface, the page
// through it) says the one outcome in its own words.
enum class NoAnswer {
  kSdNotAboveZero,    // a test's sd is 0 or below
  kAnySdFits,         // a 偏差値 of 50 is the mean's, whatever the sd
  kNoSdFits,          // the sd would be 0 or below, or below the least double
  kBeyondDoubles,     // the answer leaves the range of a double
  kPeopleOutOfRange,  // a number of people not within 1 .. kMostPeople
};

// A number, or why there is none.
struct Outcome {
  double value = 0;
  std::optional<NoAnswer> refused;
  bool ok() const { return !refused; }
};

// The rules on a test's sd and a number of people, for a front end that
// reads them before it asks: empty where the value is allowed.
std::optional<NoAnswer> SdRefusal(double sd);
std::optional<NoAnswer> PeopleRefusal(double people);  // a whole number of them
std::optional<NoAnswer> PeopleRefusal(std::int64_t people);

// The 偏差値 of a raw score from a test with this mean and standard
// deviation (sd): 50 + 10 * (raw - mean) / sd at extended precision, stored as
// double.
//
//   HensachiOfRaw(72, 60, 8).value == 65
//   HensachiOfRaw(72, 60, 0).refused == NoAnswer::kSdNotAboveZero
//   HensachiOfRaw(1e300, 0, 1e-300).refused == NoAnswer::kBeyondDoubles
Outcome HensachiOfRaw(double raw, double mean, double sd);

// Working backwards, at extended precision, stored as double:
//   the raw score with this 偏差値 on a test with this mean and standard
//   deviation, mean + (hensachi - 50) * sd / 10;
//   the standard deviation of a test on which raw has this 偏差値, 10 * (raw
//   - mean) / (hensachi - 50), as a mock exam's report leaves it out.
//
//   RawScoreFor(60, 55, 8).value == 63
//   SdFor(72, 60, 65).value == 8
//   SdFor(72, 60, 50).refused == NoAnswer::kAnySdFits
//   SdFor(72, 60, 40).refused == NoAnswer::kNoSdFits  (the sd would be negative)
//   SdFor(1e308, -1e308, 50.0000001).refused == NoAnswer::kBeyondDoubles
Outcome RawScoreFor(double hensachi, double mean, double sd);
Outcome SdFor(double raw, double mean, double hensachi);

// The classic answer as the dialogue writes it, without the field's padding:
// "2.28", "100.00", "-0.00", "-2.0E+0306".
std::string_view AnswerText(double top_percent, NumberTextBuffer& buffer);

// The printed answer's value in hundredths: AnswerText "2.28" is 228, "-0.00"
// is 0. For answers of magnitude below 10^16, where the text has two exact
// decimals.
std::int64_t AnswerHundredths(double top_percent);

// About which place among people a score with this top percentage takes:
// K = floor(top_percent * people / 100) + 1, clipped to 1 .. people, for
// people that PeopleRefusal allows.
std::int64_t RankAmong(double top_percent, std::int64_t people);
inline constexpr std::int64_t kMostPeople = std::int64_t{1} << 53;  // people: 1 .. this

// The scores that the reverse lookup searches: every score with two decimals
// from 0.00 to 130.00, over which the printed answer never rises (from 130.57
// on, tiny answers of alternating sign begin).
inline constexpr std::int64_t kLookupLowest = 0;       // 0.00, in hundredths
inline constexpr std::int64_t kLookupHighest = 13000;  // 130.00, in hundredths

struct ScoreAndAnswer {
  double score;        // a score with two decimals, as the reader reads it
  double top_percent;  // its classic answer
};

// The score with two decimals, in hundredths, as the reader reads its text.
double ScoreOfHundredths(std::int64_t hundredths);

// The lowest score of the lookup range whose printed answer is target or
// less, target being read as the decimal typed (0.29 means 29 hundredths,
// though its double lies a hair below); empty where no score of the range
// has one (a negative target: 130.00 prints 0.00).
std::optional<ScoreAndAnswer> LowestScoreForTopPercent(double target);

// The exact upper tail of the normal distribution, in per cent: 100 * Q(z)
// with z = (score - 50) / 10, within a unit or two in the last place (a
// positive series below z = 3, Laplace's continued fraction from there, at
// extended precision with the program's own exponential, so that nothing
// loads the C library's libm).
double ExactTopPercent(double score);
// The same for a standardised score z: 100 * Q(z).
double UpperTailPercent(double z);

}  // namespace deviation_rank
