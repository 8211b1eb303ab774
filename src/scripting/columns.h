// The rows that the scripting front-end writes: tab-separated ASCII columns,
// one line a score, LF-ended.
//
//   Columns ranked;
//   ranked.people = 1000;
//   ranked.exact = true;
//   HeaderLine(ranked) == "score\ttop_percent\trank_among_1000\texact_normal_tail\n"
//   std::string row;
//   AppendRow(row, "70", 70, ranked);
//   row == "70\t2.28\t23\t2.28\n"
//
// With a mean and a standard deviation the input is a raw score, and its
// 偏差値 comes before the answer:
//
//   Columns raw;
//   raw.raw = Columns::Scale{60, 8};
//   HeaderLine(raw) == "raw_score\thensachi\ttop_percent\n"
//   std::string raw_row;
//   AppendRow(raw_row, "72", 72, raw);
//   raw_row == "72\t65.00\t6.68\n"
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calculator/calculator.h"

namespace deviation_rank {

class AnswerMemo;  // conversion/answer_memo.h

struct Columns {
  struct Scale {
    double mean;
    double sd;  // above 0
  };
  std::optional<Scale> raw;            // the input is a raw score on this scale
  std::optional<std::int64_t> people;  // a rank among this many people
  bool exact = false;                  // the exact normal tail beside the answer
};

// The header line, its first column named first_column ("score", or
// "raw_score" for raw input, unless given), LF-ended.
std::string HeaderLine(const Columns& columns, std::string_view first_column = {});

// Appends the row of a score whose text is first (as typed) to out, its
// answer from memo where one is given. Empty on success; otherwise nothing
// is appended, and the answer says why.
std::optional<ScoreReading::Status> AppendRow(std::string& out, std::string_view first,
                                              double score, const Columns& columns,
                                              AnswerMemo* memo = nullptr);

}  // namespace deviation_rank
