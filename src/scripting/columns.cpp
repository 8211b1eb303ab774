/*
 * Builds the tab-separated header and rows. HeaderLine names the columns that Columns turns on,
 * and AppendRow fills those same columns, in the same order, for one score.
 */
#include "scripting/columns.h"

#include "conversion/answer_memo.h"
#include "conversion/score_conversion.h"

namespace deviation_rank {

std::string HeaderLine(const Columns& columns, std::string_view first_column) {
  std::string line(first_column.empty() ? (columns.raw ? "raw_score" : "score") : first_column);
  if (columns.raw) line += "\thensachi";
  line += "\ttop_percent";
  if (columns.people) line += "\trank_among_" + std::to_string(*columns.people);
  if (columns.exact) line += "\texact_normal_tail";
  return line + "\n";
}

std::optional<ScoreReading::Status> AppendRow(std::string& out, std::string_view first,
                                              double score, const Columns& columns,
                                              AnswerMemo* memo) {
  NumberTextBuffer buffer;
  // Appended in place: no row of its own to allocate.
  std::string& row = out;
  if (columns.raw) {
    const Outcome hensachi = HensachiOfRaw(score, columns.raw->mean, columns.raw->sd);
    // A raw score whose 偏差値 is refused returns here, before anything is appended, so out stays
    // unchanged.
    if (!hensachi.ok()) return ScoreReading::Status::kTooLarge;
    score = hensachi.value;
    row += first;
    row += '\t';
    row += AnswerText(score, buffer);
  } else {
    row += first;
  }
  // The answer is for the 偏差値: the converted one for raw input, otherwise the score itself. For
  // example, raw 72 on mean 60 and sd 8 gives 65, then 6.68.
  const double top_percent = memo != nullptr ? memo->TopPercentFor(score) : TopPercentFor(score);
  row += '\t';
  row += AnswerText(top_percent, buffer);
  if (columns.people) {
    row += '\t';
    row += std::to_string(RankAmong(top_percent, *columns.people));
  }
  if (columns.exact) {
    row += '\t';
    row += AnswerText(ExactTopPercent(score), buffer);
  }
  out += '\n';
  return std::nullopt;
}

}  // namespace deviation_rank
