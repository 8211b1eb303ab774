// The program entry that every front-end calls with the standard streams it
// brings: the native executable's main with the system's, the web page, the
// dialogue fuzzer and the tests with streams in memory
// (platform/memory_streams.h).
//
//   const std::string_view arguments[] = {"--batch", "70"};
//   platform::MemoryStreams streams;
//   RunProgram(arguments, streams) == 0
//   streams.output == "70\t2.28\n"
//
// and the native executable's main does the same with argv and
// platform::SystemStreams().
//
// Each call starts afresh, as a new process would: the standard streams
// unopened, no input/output code pending. It reads the options, sets the
// floating-point unit, runs the dialogue (or a scripting answer) and is the
// dialogue's last-chance handler: an error that ends it is reported here. It
// returns the process's exit code and never ends the process itself.
#pragma once

#include <span>
#include <string_view>

#include "platform/platform.h"

namespace deviation_rank {

// Runs the program with these arguments (without the program's own name) on
// these streams; returns 0 after the normal end, 1 after a failure report.
int RunProgram(std::span<const std::string_view> arguments, platform::Streams& streams);

}  // namespace deviation_rank
