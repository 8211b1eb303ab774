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
// input still open, the run stops there (MemoryStreams::InputPending) and
// dr_run returns kWaitingForInput; everything the dialogue wrote before, the
// prompt included, is in the output.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/memory_streams.h"
#include "program/program.h"

namespace {

platform::MemoryStreams streams;

constexpr int kWaitingForInput = -1;

}  // namespace

extern "C" {

// Runs the program with arguments (each ended by a NUL, the list by an empty
// one) on the input bytes; console says whether standard output is a
// console, and also whether the input stays open (a console's keyboard).
// Returns the exit code, or kWaitingForInput.
__attribute__((used)) int dr_run(const char* arguments, const unsigned char* input, int size,
                                 int console) {
  std::vector<std::string_view> list;
  for (const char* at = arguments; *at != '\0'; at += list.back().size() + 1) list.emplace_back(at);
  streams = platform::MemoryStreams{};
  streams.input = {input, static_cast<std::size_t>(size)};
  streams.read_size = SIZE_MAX;  // every read takes what the buffer has room for
  streams.input_open = console != 0;
  streams.console = console != 0;
  try {
    return RunProgram(list, streams);
  } catch (const platform::MemoryStreams::InputPending&) {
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
