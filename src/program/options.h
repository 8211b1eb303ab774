// The command line. With no argument the program runs its dialogue, exactly
// as it always has. An argument that does not begin with "-", or that reads
// as a number, is not an option: --batch answers such arguments, --class
// reads the first as its file, and otherwise they are ignored, so that a
// file dropped onto the executable still starts the dialogue. An option
// takes its value as the next argument or after "=" (--top 5, --top=5).
// After "--" every argument is a score, however it begins. An option given
// twice is a usage error.
//
//   deviation-rank               the dialogue: UTF-8 on a terminal whose locale
//                                is UTF-8 (POSIX), Shift-JIS everywhere else
//   deviation-rank --utf-8       the same dialogue, every text in UTF-8
//   deviation-rank --shift-jis   every text in Shift-JIS, on a terminal too
//   deviation-rank --help        the usage text, exit code 0 ("/?" on Windows too)
//   deviation-rank --version     the name and version, exit code 0
//   deviation-rank --batch [SCORE...] [--mean M --sd S] [--people N] [--exact] [--header]
//   deviation-rank --top P [--people N] [--exact] [--header]
//   deviation-rank --table [--people N] [--exact] [--header]
//   deviation-rank --class [FILE] [--summary] [--total] [--sample] [--subjects A,B] ...
//                                a class's table, every student's 偏差値, answer
//                                and rank (class_command.h)
//   deviation-rank --score-for H --mean M --sd S [--header]
//   deviation-rank --sd-for SCORE --mean M --hensachi H [--header]
//
// --help wins over --version, either over a usage error, and any of them
// over the dialogue. The usage and version texts are ASCII, so that they
// read the same on any terminal, in either encoding, and their line ends are
// the system's own.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scripting/class_command.h"
#include "scripting/scripting.h"

namespace deviation_rank {

enum class Action {
  kDialogue,
  kHelp,
  kVersion,
  kUsageError,  // Options::usage_error says what is wrong
  kBatch,       // answers without the dialogue (scripting.h)
  kTop,         // the reverse lookup
  kTable,       // the table of 偏差値 20 to 80
  kClass,       // a class's table (class_command.h)
  kScoreFor,    // the raw score for a 偏差値, from the mean and sd
  kSdFor,       // the sd, from a raw score, the mean and its 偏差値
};

// Which encoding the texts are written in.
enum class EncodingChoice {
  kFromOutput,  // UTF-8 where standard output is a UTF-8 terminal, else Shift-JIS
  kShiftJis,    // --shift-jis
  kUtf8,        // --utf-8
};

struct Options {
  Action action = Action::kDialogue;
  EncodingChoice encoding = EncodingChoice::kFromOutput;
  std::string usage_error;               // one line, without a line end
  ScriptSettings script;                 // the columns of --batch, --top and --table
  std::vector<std::string_view> scores;  // the arguments that are not options
  double top_target = 0;                 // the P of --top, 0 to 100
  ClassSettings class_mode;              // --class's
  // Working backwards: --score-for H (with --mean, --sd), or --sd-for SCORE
  // (with --mean, --hensachi).
  double backward_value = 0;  // the H of --score-for, the SCORE of --sd-for
  double mean = 0;
  double sd = 0;
  double hensachi = 0;
};

// The exit code of a usage error.
inline constexpr int kUsageErrorExitCode = 2;

// The options among the arguments (argv without the program's name).
// system_help_option is the system's own spelling of --help, or empty.
Options ReadOptions(std::span<const std::string_view> arguments,
                    std::string_view system_help_option);

// The usage and version texts, each line ended by line_end.
std::string HelpText(std::string_view line_end);
std::string VersionText(std::string_view line_end);

}  // namespace deviation_rank
