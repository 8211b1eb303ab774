// The last-chance handler: whatever error ends a run is reported here, in
// one text on standard output after the dialogue, and the run's exit code is
// 1. The report reads
//
//   <class>がモジュール <executable> の <location> で発生しました。<LF>
//   <message>.<CR LF>
//
// with the location as 8 upper-case hexadecimal digits, for example
//
//   const EInOutError error(IoCode::kNotANumber, 0xA1B2);
//   FailureReport(error, "deviation-rank", TextEncoding::kUtf8) ==
//       "EInOutErrorがモジュール deviation-rank の 0000A1B2 で発生しました。\n"
//       "入力値が数値ではありません."
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/console.h"
#include "failure/errors.h"

namespace deviation_rank {

// The longest report, in bytes, before its final line end.
inline constexpr std::size_t kMaxReportBytes = 1023;

// The exit code of a run that ended in a report.
inline constexpr int kFailureExitCode = 1;

// The report of an error raised in the executable named module, without its
// final line end, in encoding. Cut to kMaxReportBytes, never inside a
// character.
std::string FailureReport(const Exception& error, std::string_view module, TextEncoding encoding);

// Writes the report of an error to the console's standard output (to
// standard error where standard output does not take it) and returns
// kFailureExitCode. Where the platform takes the failure over (a debugger),
// nothing is written.
int ReportFailure(const Exception& error, Console& console);

}  // namespace deviation_rank
