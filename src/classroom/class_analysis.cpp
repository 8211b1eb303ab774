#include "classroom/class_analysis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "calculator/calculator.h"
#include "classroom/class_labels.h"
#include "conversion/score_conversion.h"
#include "text/full_width.h"
#include "text/shift_jis.h"

namespace deviation_rank {

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsAscii(std::string_view cell) {
  return std::none_of(cell.begin(), cell.end(), [](char c) { return (c & 0x80) != 0; });
}

bool IsBlank(std::string_view cell, TableEncoding encoding) {
  // Most cells are ASCII, and are looked at in place.
  if (IsAscii(cell)) return Trimmed(cell).empty();
  const std::optional<std::string> ascii = FoldFullWidth(cell, encoding);
  return ascii && Trimmed(*ascii).empty();
}

// A header that names a number or an ID: 番号 anywhere in it (出席番号, 学籍
// 番号), or, ASCII letters folded, "id", "no", "no.", "number", "#", or an
// ending "id" after something other than a letter (学生ID, student_id).
bool NamesNumber(std::string_view utf8_name) {
  const std::string_view number = LabelText(ClassLabel::kNumberHeader, true, TextEncoding::kUtf8);
  if (utf8_name.find(number) != std::string_view::npos) return true;
  std::string folded;
  for (const char c : Trimmed(utf8_name)) {
    folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  for (const std::string_view word : {"id", "no", "no.", "number", "num", "#"}) {
    if (folded == word) return true;
  }
  if (folded.size() > 2 && folded.ends_with("id")) {
    const char before = folded[folded.size() - 3];
    return !(before >= 'a' && before <= 'z');
  }
  return false;
}

// Whether a column is a subject by its cells: more than half of its
// non-blank cells are numbers, and they are not the running numbers 1, 2,
// 3 ... row by row.
bool MostlyNumbers(const Table& table, std::size_t column) {
  std::size_t numbers = 0;
  std::size_t non_blank = 0;
  bool running = true;
  double expected = 1;
  for (const Table::Row& row : table.rows) {
    const std::string_view cell = table.At(row, column);
    if (IsBlank(cell, table.encoding)) {
      running = false;
      continue;
    }
    ++non_blank;
    const std::optional<double> score = CellScore(cell, table.encoding);
    if (score) ++numbers;
    running = running && score && *score == expected;
    expected += 1;
  }
  return numbers > 0 && 2 * numbers > non_blank && !running;
}

std::vector<std::size_t> ChooseSubjects(const Table& table, const ClassOptions& options) {
  std::vector<std::size_t> columns;
  std::vector<std::string> names;
  for (std::size_t column = 0; column < table.header.size(); ++column) {
    names.push_back(HeaderInUtf8(table, column));
  }
  if (!options.subjects.empty()) {
    for (const std::string& name : options.subjects) {
      const auto at = std::find(names.begin(), names.end(), name);
      const std::size_t found =
          at == names.end() ? SIZE_MAX : static_cast<std::size_t>(at - names.begin());
      if (found == SIZE_MAX || std::find(columns.begin(), columns.end(), found) != columns.end()) {
        throw EUnknownSubject(name);
      }
      columns.push_back(found);
    }
    return columns;
  }
  for (std::size_t column = 0; column < table.header.size(); ++column) {
    if (!NamesNumber(names[column]) && MostlyNumbers(table, column)) {
      columns.push_back(column);
    }
  }
  return columns;
}

// The sum of a few scores, exact and correctly rounded: the plain double sum
// where no step of it rounds (Knuth's two-sum finds each step's error; a
// class's whole-number and short decimal scores add up so), else the big
// integers' sum.
double ExactSum(const std::vector<double>& scores) {
  double sum = 0;
  bool exact = true;
  for (const double score : scores) {
    const double next = sum + score;
    const double score_part = next - sum;
    const double sum_part = next - score_part;
    exact = exact && (sum - sum_part) + (score - score_part) == 0;
    sum = next;
  }
  if (exact && std::isfinite(sum)) return sum;
  ExactMoments moments;
  for (const double score : scores) moments.Add(score);
  return moments.Sum();
}

// The statistics, 偏差値, answers and ranks of one subject from its scores
// (present[i] says whether row i has one).
void Score(ClassAnalysis& analysis, std::size_t subject, const std::vector<double>& scores,
           const std::vector<bool>& present, Divisor divisor) {
  SubjectSummary& summary = analysis.subjects[subject];
  const std::size_t subjects = analysis.subjects.size();
  std::vector<std::uint32_t> order;
  ExactMoments moments;
  for (std::uint32_t row = 0; row < scores.size(); ++row) {
    if (!present[row]) continue;
    order.push_back(row);
    moments.Add(scores[row]);
  }
  summary.count = static_cast<std::uint32_t>(order.size());
  if (order.empty()) return;
  // Highest first: a rank is 1 + the place of the first of its equal scores.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return scores[a] > scores[b]; });
  summary.mean = moments.Mean();
  summary.highest = scores[order.front()];
  summary.lowest = scores[order.back()];
  const std::size_t middle = order.size() / 2;
  summary.median = order.size() % 2 == 1
                       ? scores[order[middle]]
                       : MeanOfTwo(scores[order[middle - 1]], scores[order[middle]]);
  summary.has_sd = divisor == Divisor::kPopulation || summary.count >= 2;
  if (summary.has_sd) summary.sd = moments.Sd(divisor);
  summary.has_hensachi = summary.count >= 2 && summary.sd > 0;
  // Equal scores share their 偏差値 and answer: each is computed once.
  std::vector<ScoreResult>& distinct = analysis.distinct[subject];
  for (std::size_t place = 0; place < order.size(); ++place) {
    const double score = scores[order[place]];
    if (place == 0 || score != scores[order[place - 1]]) {
      ScoreResult result;
      result.present = true;
      result.score = score;
      result.rank = static_cast<std::uint32_t>(place + 1);
      if (summary.has_hensachi) {
        const Outcome hensachi = HensachiOfRaw(score, summary.mean, summary.sd);
        result.scored = hensachi.ok();
        result.hensachi = hensachi.value;
        result.top_percent = result.scored ? TopPercentFor(result.hensachi) : 0;
      }
      distinct.push_back(result);
    }
    analysis.score_of[order[place] * subjects + subject] =
        static_cast<std::uint32_t>(distinct.size() - 1);
  }
}

// The unit a score may be written with, 点, in each encoding.
constexpr std::string_view kPointsUtf8 = "\u70B9";
constexpr std::string_view kPointsShiftJis = "\x93\x5F";

// A cell without the unit after its number (72点, ７２ 点), blanks after it
// taken off first.
std::string_view WithoutUnit(std::string_view cell, TableEncoding encoding) {
  while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\t')) cell.remove_suffix(1);
  const std::string_view unit =
      encoding == TableEncoding::kShiftJis ? kPointsShiftJis : kPointsUtf8;
  if (cell.ends_with(unit)) cell.remove_suffix(unit.size());
  return cell;
}

}  // namespace

ScoreReading CellReading(std::string_view cell, TableEncoding encoding) {
  // Most cells are ASCII already, and read in place.
  std::optional<std::string> ascii;
  if (!IsAscii(cell)) cell = WithoutUnit(cell, encoding);
  if (!IsAscii(cell)) {
    ascii = FoldFullWidth(cell, encoding);
    if (!ascii) return {ScoreReading::Status::kNotANumber};
  }
  const std::string_view token = Trimmed(ascii ? std::string_view(*ascii) : cell);
  if (token.empty()) return {ScoreReading::Status::kNotANumber};
  return ReadScore(token);
}

std::optional<double> CellScore(std::string_view cell, TableEncoding encoding) {
  const ScoreReading reading = CellReading(cell, encoding);
  if (reading.status != ScoreReading::Status::kNumber) return std::nullopt;
  return reading.value;
}

std::string HeaderInUtf8(const Table& table, std::size_t column) {
  const std::string_view name = table.HeaderName(column);
  return table.encoding == TableEncoding::kShiftJis ? ShiftJisToUtf8(name) : std::string(name);
}

namespace {

// The words of a row that summarises a class, in a label cell: the
// Japanese ones as written, the English ones in any case.
constexpr std::string_view kSummaryWords[] = {
    "平均", "平均点", "合計",     "合計点", "総計",    "計",       "小計",    "最高", "最高点",
    "最低", "最低点", "標準偏差", "中央値", "人数",    "受験者数", "average", "mean", "total",
    "sum",  "max",    "maximum",  "min",    "minimum", "sd",       "median",
};

constexpr char Folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The words' first two bytes, as bits of a table of every pair: a label
// cell that begins otherwise, as nearly every name does, is refused at once.
constexpr unsigned PairOf(char first, char second) {
  return static_cast<unsigned>(static_cast<unsigned char>(Folded(first))) << 8 |
         static_cast<unsigned char>(Folded(second));
}
constexpr auto kSummaryPairs = [] {
  std::array<std::uint64_t, 1024> bits{};
  for (const std::string_view word : kSummaryWords) {
    const unsigned pair = PairOf(word[0], word[1]);  // every word has two bytes at least
    bits[pair >> 6] |= std::uint64_t{1} << (pair & 63);
  }
  return bits;
}();

// Whether a label cell (UTF-8) says one of them, with no copy, since every
// row of a class asks.
bool SummaryWord(std::string_view utf8) {
  const std::string_view word = Trimmed(utf8);
  if (word.size() < 2) return false;
  const unsigned pair = PairOf(word[0], word[1]);
  if ((kSummaryPairs[pair >> 6] >> (pair & 63) & 1) == 0) return false;
  for (const std::string_view summary : kSummaryWords) {
    if (summary.size() != word.size()) continue;
    bool same = true;
    for (std::size_t i = 0; same && i < word.size(); ++i) same = Folded(word[i]) == summary[i];
    if (same) return true;
  }
  return false;
}

// For each row, the label cell (from 1) whose word makes it a summary of the
// class, or 0 for a student: the columns that are not subjects are the
// labels, and a row with a student's number in a column that names one is
// a student whatever it says.
std::vector<std::uint32_t> SummaryCells(const Table& table,
                                        const std::vector<std::size_t>& subjects) {
  std::vector<std::uint32_t> cells(table.rows.size(), 0);
  std::vector<std::size_t> labels;
  std::vector<std::size_t> numbers;
  for (std::size_t column = 0; column < table.header.size(); ++column) {
    if (std::find(subjects.begin(), subjects.end(), column) != subjects.end()) continue;
    labels.push_back(column);
    if (NamesNumber(HeaderInUtf8(table, column))) numbers.push_back(column);
  }
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const Table::Row& row = table.rows[r];
    const auto says_summary = [&](std::string_view cell) {
      if (cell.empty() || cell.size() > 16) return false;  // no summary word is longer
      return table.encoding == TableEncoding::kShiftJis && !IsAscii(cell)
                 ? SummaryWord(ShiftJisToUtf8(cell))
                 : SummaryWord(cell);
    };
    // A student's number, not the word itself written in the number's column.
    const bool numbered = std::any_of(numbers.begin(), numbers.end(), [&](std::size_t column) {
      const std::string_view cell = table.At(row, column);
      return !Trimmed(cell).empty() && !says_summary(cell);
    });
    if (numbered) continue;
    for (const std::size_t column : labels) {
      if (says_summary(table.At(row, column))) {
        cells[r] = static_cast<std::uint32_t>(column + 1);
        break;
      }
    }
  }
  return cells;
}

}  // namespace

ClassAnalysis AnalyseClass(const Table& table, const ClassOptions& options) {
  ClassAnalysis analysis;
  const std::vector<std::size_t> columns = ChooseSubjects(table, options);
  for (const std::size_t column : columns) analysis.subjects.push_back({column});
  if (options.total && !columns.empty()) analysis.subjects.push_back({kTotalColumn});
  const std::size_t subjects = analysis.subjects.size();
  const std::size_t rows = table.rows.size();
  analysis.distinct.resize(subjects);
  analysis.score_of.assign(rows * subjects, ClassAnalysis::kNoScore);

  // What the reader decided of the header, where it was not told.
  if (table.header_found) {
    for (const Table::AboveRow& above : table.above) {
      const auto first = std::find_if(above.cells.begin(), above.cells.end(),
                                      [&](Table::Cell cell) { return cell.size > 0; });
      analysis.notes.push_back({ClassNote::Kind::kAboveHeader, 0, above.line,
                                first - above.cells.begin() + 1, table.Text(*first)});
    }
    if (table.header_first_line < table.header_line) {
      analysis.notes.push_back({ClassNote::Kind::kJoinedHeader, 0, table.header_first_line, 0, {}});
    }
  }

  // The rows that summarise the class, which are no students.
  const std::vector<std::uint32_t> summary = options.keep_rows || columns.empty()
                                                 ? std::vector<std::uint32_t>(rows, 0)
                                                 : SummaryCells(table, columns);
  for (std::size_t r = 0; r < rows; ++r) {
    if (summary[r] == 0) continue;
    const Table::Row& row = table.rows[r];
    analysis.notes.push_back(
        {ClassNote::Kind::kSummaryRow, 0, row.line, summary[r], table.At(row, summary[r] - 1)});
  }

  std::vector<double> scores(rows);
  std::vector<bool> present(rows);
  for (std::size_t subject = 0; subject < columns.size(); ++subject) {
    const std::size_t column = columns[subject];
    for (std::size_t r = 0; r < rows; ++r) {
      const Table::Row& row = table.rows[r];
      if (summary[r] != 0) {
        present[r] = false;
        continue;
      }
      const std::string_view cell = table.At(row, column);
      const std::optional<double> score = CellScore(cell, table.encoding);
      present[r] = score.has_value();
      scores[r] = score.value_or(0);
      if (!score) {
        ++analysis.subjects[subject].missing;
        analysis.notes.push_back({ClassNote::Kind::kMissingScore, subject, row.line,
                                  static_cast<std::int64_t>(column) + 1, cell});
      }
    }
    Score(analysis, subject, scores, present, options.divisor);
  }
  if (options.total && !columns.empty()) {
    // Each row's sum, exact and correctly rounded, of the scores kept above.
    std::vector<double> row_scores;
    for (std::size_t r = 0; r < rows; ++r) {
      row_scores.clear();
      present[r] = true;
      for (std::size_t subject = 0; subject < columns.size(); ++subject) {
        const ScoreResult result = analysis.Result(subject, r);
        present[r] = present[r] && result.present;
        if (result.present) row_scores.push_back(result.score);
      }
      scores[r] = present[r] ? ExactSum(row_scores) : 0;
      if (!present[r] && summary[r] == 0) ++analysis.subjects.back().missing;
    }
    Score(analysis, subjects - 1, scores, present, options.divisor);
  }
  // Missing scores and summary rows in the order of the table: line by
  // line, then column.
  std::stable_sort(analysis.notes.begin(), analysis.notes.end(),
                   [](const ClassNote& a, const ClassNote& b) {
                     return a.line != b.line ? a.line < b.line : a.cell < b.cell;
                   });
  for (std::size_t subject = 0; subject < subjects; ++subject) {
    if (!analysis.subjects[subject].has_hensachi) {
      analysis.notes.push_back({ClassNote::Kind::kNoHensachi, subject, 0, 0, {}});
    }
  }
  return analysis;
}

}  // namespace deviation_rank
