// The program entry that every front-end calls: the native executable's
// main, the dialogue fuzzer, and any front-end that brings standard streams
// of its own (by linking its own platform/<os>/standard_streams.cpp).
//
//   const std::string_view arguments[] = {"--utf-8"};
//   int exit_code = RunProgram(arguments);   // the dialogue, in UTF-8
//
// Each call starts afresh, as a new process would: the standard streams
// unopened, no input/output code pending. It reads the options, sets the
// floating-point unit, runs the dialogue (or a scripting answer) and is the
// dialogue's last-chance handler: an error that ends it is reported here. It
// returns the process's exit code and never ends the process itself.
#pragma once

#include <span>
#include <string_view>

// Runs the program with these arguments (without the program's own name);
// returns 0 after the normal end, 1 after a failure report.
int RunProgram(std::span<const std::string_view> arguments);
