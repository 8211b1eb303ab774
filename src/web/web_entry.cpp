// The web page's entry: the program, run on standard streams in memory, for
// the page's JavaScript (web/app.js) to call.
//
//   dr_run("--batch\0--exact\0\0", "70\n", 3, 0)   answers like the command line
//   dr_run("--utf-8\0\0", "70\n", 3, 1)            the dialogue as a console shows
//                                                  it, up to the next prompt
//
// The page has no process to block in a read, so the dialogue is run again on
// all the lines typed so far whenever one more is sent: the program is
// deterministic, so each run repeats the last one's output and adds the
// answer to the new line. Where a read finds the typed lines used up and the
// input still open, the run stops there (InputPending) and dr_run returns
// kWaitingForInput; everything the dialogue wrote before, the prompt
// included, is in the output.
#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "program/program.h"

namespace {

struct {
  std::span<const unsigned char> input;  // what is left to read
  bool input_open = false;               // more may be typed
  bool console = false;                  // standard output shows each statement
  std::string output;
  std::string error;
} streams;

// Thrown by a read that finds no typed line left while the input is open:
// not an error of the program's, but the page's way of pausing it.
struct InputPending {};

constexpr int kWaitingForInput = -1;

}  // namespace

namespace platform {

bool OpenStandardInput() {
  return true;
}

ReadResult ReadStandardInput(unsigned char* buffer, std::size_t capacity) {
  if (streams.input.empty()) {
    if (streams.input_open) throw InputPending{};
    return {0, true, kNoError};
  }
  const std::size_t count = std::min(capacity, streams.input.size());
  std::copy_n(streams.input.begin(), count, buffer);
  streams.input = streams.input.subspan(count);
  return {count, false, kNoError};
}

OpenResult OpenStandardOutput() {
  return {true, streams.console ? OutputKind::kConsole : OutputKind::kOther, kNoError};
}

bool StandardOutputIsUtf8Terminal() {
  return false;
}

int WriteStandardOutput(const unsigned char* bytes, std::size_t count) {
  streams.output.append(reinterpret_cast<const char*>(bytes), count);
  return kNoError;
}

void WriteStandardError(std::string_view bytes) {
  streams.error += bytes;
}

}  // namespace platform

extern "C" {

// Runs the program with arguments (each ended by a NUL, the list by an empty
// one) on the input bytes; console says whether standard output is a
// console, and also whether the input stays open (a console's keyboard).
// Returns the exit code, or kWaitingForInput.
__attribute__((used)) int dr_run(const char* arguments, const unsigned char* input, int size,
                                 int console) {
  std::vector<std::string_view> list;
  for (const char* at = arguments; *at != '\0'; at += list.back().size() + 1) list.emplace_back(at);
  streams.input = {input, static_cast<std::size_t>(size)};
  streams.input_open = console != 0;
  streams.console = console != 0;
  streams.output.clear();
  streams.error.clear();
  try {
    return RunProgram(list);
  } catch (const InputPending&) {
    return kWaitingForInput;
  }
}

// What the last run wrote to standard output and standard error.
__attribute__((used)) const char* dr_output() {
  return streams.output.data();
}
__attribute__((used)) int dr_output_size() {
  return static_cast<int>(streams.output.size());
}
__attribute__((used)) const char* dr_error() {
  return streams.error.data();
}
__attribute__((used)) int dr_error_size() {
  return static_cast<int>(streams.error.size());
}

}  // extern "C"
