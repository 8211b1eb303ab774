// The scripting front-end: answers without the dialogue, for scripts and
// spreadsheets, from the same conversion and number text as the dialogue.
//
//   deviation-rank --batch < scores.txt     one row a line of scores.txt
//   deviation-rank --batch 70 45.5          one row an argument
//   deviation-rank --top 5                  the lowest 偏差値 in the top 5 %
//   deviation-rank --table                  偏差値 20 to 80 in steps of 5
//
// Each reads and writes the streams it is given. Output is ASCII rows
// (columns.h) handed over in large blocks. Each returns
// the exit code: 0, or 1 where a score could not be answered or the output
// was not taken.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "calculator/calculator.h"
#include "platform/platform.h"
#include "scripting/columns.h"

namespace deviation_rank {

struct ScriptSettings {
  Columns columns;
  bool header = false;  // a header line first
};

// Answers each score of the arguments or, where there are none, the first
// token of each non-blank line of standard input (lines end in LF, CR or
// CR LF). A score that cannot be answered gets no row: a message on standard
// error names its line (or argument) and its token, and the run goes on.
int RunBatch(const ScriptSettings& settings, std::span<const std::string_view> scores,
             platform::Streams& streams);

// The lowest 偏差値 with two decimals whose answer prints target or less,
// with that answer:
//
//   platform::MemoryStreams top_streams;
//   RunTop(ScriptSettings{}, 5, top_streams) == 0
//   top_streams.output == "66.45\t5.00\n"
int RunTop(const ScriptSettings& settings, double target, platform::Streams& streams);

// The answers for 偏差値 20 to 80 in steps of 5.
int RunTable(const ScriptSettings& settings, platform::Streams& streams);

// Working backwards, one row: the 偏差値 and the raw score that has it on a
// test with this mean and sd (RunScoreFor: "60.00	63.00" for 60, 55, 8);
// a raw score and the sd of the test on which it has this 偏差値 (RunSdFor:
// "72.00	8.00" for 72, 60, 65).
// Where there is none, standard error says why (NoAnswerText).
int RunScoreFor(const ScriptSettings& settings, double hensachi, double mean, double sd,
                platform::Streams& streams);
int RunSdFor(const ScriptSettings& settings, double raw, double mean, double hensachi,
             platform::Streams& streams);

// The command line's words for why a question has no answer; what names
// the answer that leaves the doubles' range ("raw score", "sd").
//
//   NoAnswerText(NoAnswer::kAnySdFits, "sd")
//       == "a hensachi of 50 fits any sd: the score is the mean"
//   NoAnswerText(NoAnswer::kBeyondDoubles, "sd") == "the sd leaves the range of a double"
std::string NoAnswerText(NoAnswer why, std::string_view what);

}  // namespace deviation_rank
