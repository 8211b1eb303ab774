// The class mode: a class's table in, the same table out with every
// student's 偏差値, classic answer and rank after each subject (or, with
// --summary, each subject's statistics), from the class core
// (classroom/).
//
//   deviation-rank --class scores.csv > results.csv
//   deviation-rank --class --summary --total < scores.tsv
//
// The table comes from a file or standard input, as text or as a workbook
// (.xlsx: a sheet of it, workbook.h), and goes to standard output or, with
// --output, to a file that is written whole or not at all: a workbook where
// its name ends in .xlsx. Standard
// error names the subjects chosen, each missing score (line, cell, text)
// and each subject without 偏差値; none of these changes the exit code.
// Every failure of the class mode is reported here, in one line on
// standard error: a file that cannot be read or written, and, from the
// class mode's last-chance handler, a table the reader refuses (ETableError)
// and a subject --subjects names that is not there (EUnknownSubject), each
// after the input file's name where it came from a file:
//
//   const std::string_view marks = "name,math\nA,\"70\n";
//   platform::MemoryStreams streams;
//   streams.input = {reinterpret_cast<const unsigned char*>(marks.data()), marks.size()};
//   RunClass(ClassSettings{}, streams) == 1
//   streams.error.starts_with(
//       "deviation-rank: line 2, cell B, character 3 (math): a quoted cell is not closed") == true
#pragma once

#include <string_view>

#include "classroom/class_analysis.h"
#include "classroom/class_output.h"
#include "classroom/table_reader.h"
#include "platform/platform.h"
#include "workbook/workbook.h"

namespace deviation_rank {

struct ClassSettings {
  std::string_view input;   // a file's path, or empty (or "-") for standard input
  std::string_view output;  // a file's path, or empty for standard output
  bool summary = false;     // the subjects' statistics instead of the table
  TableOptions table;
  ClassOptions analysis;
  ClassOutputOptions results;
  SheetChoice sheet;  // of a workbook; none given: found
};

// Runs the class mode; returns the exit code: 0, 1 where the input, the
// table or the output failed, 2 where --output names the input.
int RunClass(const ClassSettings& settings, platform::Streams& streams);

}  // namespace deviation_rank
