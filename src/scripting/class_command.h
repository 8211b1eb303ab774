// The class mode: a class's table in, the same table out with every
// student's 偏差値, classic answer and rank after each subject (or, with
// --summary, each subject's statistics), from the class core
// (classroom/).
//
//   deviation-rank --class scores.csv > results.csv
//   deviation-rank --class --summary --total < scores.tsv
//
// The table comes from a file or standard input and goes to standard output
// or, with --output, to a file that is written whole or not at all. Standard
// error names the subjects chosen, each missing score (line, column, text)
// and each subject without 偏差値; none of these changes the exit code. A
// table the reader refuses raises ETableError, and a subject --subjects
// names that is not there EUnknownSubject: the program entry reports either
// in one line, with exit code 1.
#pragma once

#include <string_view>

#include "classroom/class_analysis.h"
#include "classroom/class_output.h"
#include "classroom/table_reader.h"
#include "platform/platform.h"

struct ClassSettings {
  std::string_view input;   // a file's path, or empty (or "-") for standard input
  std::string_view output;  // a file's path, or empty for standard output
  bool summary = false;     // the subjects' statistics instead of the table
  TableOptions table;
  ClassOptions analysis;
  ClassOutputOptions results;
};

// Runs the class mode; returns the exit code: 0, 1 where the input or the
// output failed, 2 where --output names the input.
int RunClass(const ClassSettings& settings, platform::Streams& streams);

// The one-line message of an error of the class mode (the error's own
// message, after the input file's name), without the program's name.
std::string ClassErrorText(const Exception& error, std::string_view input);
