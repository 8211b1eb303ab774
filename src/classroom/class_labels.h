// The class mode's own words: the names of the columns it adds and of the
// summary's columns, in Japanese for a table whose header is Japanese (in
// the table's encoding) and in English otherwise, and the header word that
// names a number, not a subject.
//
//   LabelText(ClassLabel::kHensachi, true, TextEncoding::kUtf8) == "偏差値"
//   LabelText(ClassLabel::kHensachi, false, TextEncoding::kUtf8) == "hensachi"
//   LabelText(ClassLabel::kTotal, true, TextEncoding::kShiftJis) == "\x8D\x87\x8Cv"
#pragma once

#include <string_view>

#include "text/encoding.h"

namespace deviation_rank {

enum class ClassLabel {
  kHensachi,    // a subject's 偏差値 column
  kTopPercent,  // its classic answer
  kRank,        // its rank in the class
  kRankAmong,   // its rank among N people (after N; no English word)
  kExactTail,   // the exact normal tail
  kTotal,       // the sum of the subjects
  kSubject,     // the summary's columns
  kCount,
  kMean,
  kSd,
  kLowest,
  kHighest,
  kMedian,
  kMissing,
  kNumberHeader,  // a header that names a number or an ID holds this
};

// The label in Japanese (in encoding) or in English.
std::string_view LabelText(ClassLabel label, bool japanese, TextEncoding encoding);

}  // namespace deviation_rank
