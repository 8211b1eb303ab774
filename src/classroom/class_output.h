// A class's results as a table for its spreadsheet: the input's table with
// new columns after each subject (its 偏差値 with 2 decimals, its classic
// answer, its rank in the class), in the input's separator, encoding,
// byte-order mark and line ends, so that a spreadsheet opens it as it opened
// the input. The new columns are named in the header's language: after 数学
// come 数学 偏差値, 数学 上位% and 数学 順位; after math, math hensachi,
// math top_percent and math rank.
//
//   const Table table = ReadTable("name,math\nA,50\nB,70\nC,90\n");
//   const ClassAnalysis analysis = AnalyseClass(table, ClassOptions{});
//   ClassTableText(table, analysis, ClassOutputOptions{}) ==
//       "name,math,math hensachi,math top_percent,math rank\n"
//       "A,50,37.75,88.97,3\nB,70,50.00,50.00,2\nC,90,62.25,11.03,1\n"
//   ClassSummaryText(table, analysis) ==
//       "subject,count,mean,sd,min,max,median,missing\n"
//       "math,3,70,16.32993161855452,50,90,70,0\n"
//
// A missing score, and every score of a subject without 偏差値, gets blank
// result cells. Numbers that are not rounded for people (the summary's, a
// total) are written in the fewest digits that read back as the same
// double.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classroom/class_analysis.h"
#include "classroom/table_reader.h"

namespace deviation_rank {

struct ClassOutputOptions {
  bool byte_order_mark = false;        // a byte-order mark before UTF-8 output
  std::optional<std::int64_t> people;  // a rank among this many people, from the answer
  bool exact = false;                  // the exact normal tail beside the answer
};

// The table with the results.
std::string ClassTableText(const Table& table, const ClassAnalysis& analysis,
                           const ClassOutputOptions& options);
// The same, handed to write in blocks of about 64 KiB, so that a large
// class's output is never whole in memory.
void WriteClassTable(const Table& table, const ClassAnalysis& analysis,
                     const ClassOutputOptions& options,
                     const std::function<void(std::string_view)>& write);

// The table with the results as a workbook of one sheet, named sheet_name:
// the same cells as the table's text, in UTF-8, the rows above the header
// (a title) and all; numbers as numbers, a student's number (0012) as it was
// written (workbook.h). Raises EWorkbookError where the build writes none.
std::string ClassWorkbook(const Table& table, const ClassAnalysis& analysis,
                          const ClassOutputOptions& options, const std::string& sheet_name);

// A header line and one line per subject: count, mean, standard deviation,
// lowest, highest, median and missing cells, each number in the fewest
// digits that read back as it (shortest_text.h); in the table's encoding,
// separator, line ends and byte-order mark, or with a byte-order mark
// where asked (before UTF-8 only, as the table's).
std::string ClassSummaryText(const Table& table, const ClassAnalysis& analysis,
                             bool byte_order_mark = false);

// The names of a subject's result columns in UTF-8, as the output's header
// names them: {"数学 偏差値", "数学 上位%", "数学 順位"}, and with options
// the rank among N and the exact tail.
std::vector<std::string> ResultColumnNames(const Table& table, const ClassAnalysis& analysis,
                                           std::size_t subject, const ClassOutputOptions& options);

// A subject's name in UTF-8: its header's, or the total's in the header's
// language ("total", "合計").
std::string SubjectNameInUtf8(const Table& table, const SubjectSummary& subject);

}  // namespace deviation_rank
