// A class's scores: which columns are subjects, each subject's statistics,
// and every student's 偏差値, classic answer and rank in it.
//
//   const Table table = ReadTable("name,math\nA,50\nB,70\nC,90\n");
//   const ClassAnalysis analysis = AnalyseClass(table, ClassOptions{});
//   analysis.subjects[0].column == 1
//   analysis.subjects[0].mean == 70
//   analysis.subjects[0].sd == 16.32993161855452     (the population's: over N)
//   analysis.Result(0, 2).hensachi == 62.24744871391589     (C: 50 + 10 (90 - 70) / sd)
//   analysis.Result(0, 2).rank == 1
//
// A subject is, by default, a column whose non-blank cells are mostly
// numbers, unless its header names a number or an ID (番号, 出席番号, No.,
// ID and the like) or its cells are the running numbers 1, 2, 3 ...; or the
// columns that ClassOptions::subjects names. A cell is a number as the
// dialogue reads a score, after blanks around it are taken off and
// full-width digits, point and signs (７２．５, －３) are read as their ASCII
// ones, and the unit 点 after it (72点) is taken off. A blank cell, or one that is not a number, is
// a missing score: left out of the statistics, with a note. A row that summarises the class, a
// label cell of it saying 平均, 合計, 最高, 標準偏差 and the like (or
// Average, Total, Max, SD ...) with no student's number beside it, is no
// student: left out of every subject's statistics and ranks, with a note,
// and written back as it came (unless ClassOptions::keep_rows).
//
// Per subject, the mean and the standard deviation are exact, correctly
// rounded (exact_statistics.h); a subject of fewer than 2 scores, or of
// equal ones, has no 偏差値. A student's 偏差値 is the calculator's
// HensachiOfRaw, its answer TopPercentFor of it, and the rank 1 + the
// number of higher scores, so that ties share a rank (RANK.EQ).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classroom/exact_statistics.h"
#include "classroom/table_reader.h"

namespace deviation_rank {

struct ScoreReading;  // calculator/calculator.h

struct ClassOptions {
  Divisor divisor = Divisor::kPopulation;
  // The subjects by header name, in UTF-8 (a Shift-JIS header is compared as
  // its UTF-8); none: found from the cells.
  std::vector<std::string> subjects;
  // The sum of the subjects as one more subject; a student missing any has
  // none.
  bool total = false;
  // Rows that summarise the class (平均, 合計 ... in a label cell, and no
  // student's number) counted as students, as any other row.
  bool keep_rows = false;
};

// Where ClassOptions::subjects names no column, or a column twice.
class EUnknownSubject : public Exception {
 public:
  explicit EUnknownSubject(std::string name) : Exception("", 0), name_(std::move(name)) {}
  const char* ClassName() const override { return "EUnknownSubject"; }
  // "no column is named 理科, or --subjects names it twice", in UTF-8.
  std::string Message(TextEncoding) const override {
    return "no column is named " + name_ + ", or --subjects names it twice";
  }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

inline constexpr std::size_t kTotalColumn = SIZE_MAX;  // the column of --total's subject

struct SubjectSummary {
  std::size_t column;  // in the table, or kTotalColumn
  std::uint32_t count = 0;
  std::uint32_t missing = 0;
  double mean = 0;  // with count >= 1
  double sd = 0;    // the standard deviation, with count >= 2 (>= 1 for the population)
  double lowest = 0;
  double highest = 0;
  double median = 0;
  bool has_sd = false;        // the standard deviation is defined (N >= 2 for the sample's)
  bool has_hensachi = false;  // count >= 2 and an sd above 0
};

// A student's result in a subject.
struct ScoreResult {
  bool present = false;  // the score was there
  double score = 0;
  bool scored = false;     // the subject has 偏差値 and the score is there
  double hensachi = 0;     // the 偏差値
  double top_percent = 0;  // its classic answer
  std::uint32_t rank = 0;  // 1 + the number of higher scores
};

// What a user should hear of: a missing score (its cell), a subject
// without 偏差値, a row that summarises the class (its word's cell), a row
// above the header found (its first cell), a header found in several
// rows whose names were joined (its first line), the sheet of a workbook
// read (its name, number and the sheets'), or a formula of it without a
// saved value (its cell).
struct ClassNote {
  enum class Kind {
    kMissingScore,
    kNoHensachi,
    kSummaryRow,
    kAboveHeader,
    kJoinedHeader,
    kSheet,
    kFormulaWithoutValue,
  };
  Kind kind;
  std::size_t subject;    // in ClassAnalysis::subjects (kMissingScore, kNoHensachi);
                          // kSheet: the sheet's number, from 1
  std::int64_t line;      // the row's line, from 1 (not for kNoHensachi); kSheet: the
                          // workbook's sheets
  std::int64_t cell;      // the cell's column, from 1 (A)
  std::string_view text;  // the cell as it is
};

struct ClassAnalysis {
  std::vector<SubjectSummary> subjects;
  // Equal scores share their results: each subject's distinct scores, highest
  // first, with their 偏差値, answer and rank; and for each row and subject
  // (row by row, a subject after another) the index of its score there, or
  // kNoScore. Four bytes a cell, however many rows.
  std::vector<std::vector<ScoreResult>> distinct;
  std::vector<std::uint32_t> score_of;
  std::vector<ClassNote> notes;

  static constexpr std::uint32_t kNoScore = 0xFFFFFFFF;

  // The result of a row in a subject.
  ScoreResult Result(std::size_t subject, std::size_t row) const {
    const std::uint32_t index = score_of[row * subjects.size() + subject];
    return index == kNoScore ? ScoreResult{} : distinct[subject][index];
  }
};

ClassAnalysis AnalyseClass(const Table& table, const ClassOptions& options);

// A cell's score: blanks around it and full-width characters taken as
// their ASCII ones, then read as the dialogue reads a score; empty where it
// is not a finite number.
//   CellScore("７２．５", TableEncoding::kUtf8) == 72.5
//   CellScore("72点", TableEncoding::kUtf8) == 72
std::optional<double> CellScore(std::string_view cell, TableEncoding encoding);
// The same, with why a cell is not a number: kNotANumber (a blank cell
// too), kTooLarge or kInfinite.
//   CellReading(" 1e999 ", TableEncoding::kUtf8).status == ScoreReading::Status::kTooLarge
ScoreReading CellReading(std::string_view cell, TableEncoding encoding);

// A header name in UTF-8, as --subjects and messages take it.
std::string HeaderInUtf8(const Table& table, std::size_t column);

}  // namespace deviation_rank
