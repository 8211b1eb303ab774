// The web module's entry: the program, run on standard streams in memory,
// for the dialogue of the interface's JavaScript (interface.js); beside it
// the interface's own functions (deviation_rank.h), exported as they are.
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
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "interface/deviation_rank.h"
#include "platform/memory_streams.h"
#include "program/program.h"

using namespace deviation_rank;

// The structures' layout that interface.js reads and writes in the module's
// memory: a change here must be made there too.
static_assert(sizeof(dr_text) == 52 && offsetof(dr_text, size) == 48);
static_assert(sizeof(dr_subject) == 64 && offsetof(dr_subject, column) == 4 &&
              offsetof(dr_subject, count) == 8 && offsetof(dr_subject, missing) == 12 &&
              offsetof(dr_subject, mean) == 16 && offsetof(dr_subject, sd) == 24 &&
              offsetof(dr_subject, lowest) == 32 && offsetof(dr_subject, highest) == 40 &&
              offsetof(dr_subject, median) == 48 && offsetof(dr_subject, has_sd) == 56 &&
              offsetof(dr_subject, has_hensachi) == 60);
static_assert(sizeof(dr_result) == 48 && offsetof(dr_result, score) == 8 &&
              offsetof(dr_result, scored) == 16 && offsetof(dr_result, hensachi) == 24 &&
              offsetof(dr_result, top_percent) == 32 && offsetof(dr_result, rank) == 40);
static_assert(sizeof(dr_note) == 32 && offsetof(dr_note, subject) == 4 &&
              offsetof(dr_note, line) == 8 && offsetof(dr_note, cell) == 16 &&
              offsetof(dr_note, text) == 24 && offsetof(dr_note, size) == 28);
static_assert(sizeof(dr_class_error) == 352 && offsetof(dr_class_error, line) == 8 &&
              offsetof(dr_class_error, cell) == 16 && offsetof(dr_class_error, character) == 24 &&
              offsetof(dr_class_error, subject) == 32 && offsetof(dr_class_error, name) == 36 &&
              offsetof(dr_class_error, also_cell) == 88 && offsetof(dr_class_error, why) == 96);
static_assert(sizeof(dr_output_options) == 24 && offsetof(dr_output_options, people) == 8 &&
              offsetof(dr_output_options, exact) == 16);
static_assert(sizeof(dr_class_options) == 40 && offsetof(dr_class_options, encoding) == 4 &&
              offsetof(dr_class_options, sample) == 8 && offsetof(dr_class_options, total) == 12 &&
              offsetof(dr_class_options, subjects) == 16 &&
              offsetof(dr_class_options, subject_count) == 20 &&
              offsetof(dr_class_options, keep_rows) == 24 &&
              offsetof(dr_class_options, header_first) == 28 &&
              offsetof(dr_class_options, header_last) == 32 &&
              offsetof(dr_class_options, sheet) == 36);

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
  streams.line_reads = console != 0;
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
// The last run's reads, as pairs of 32-bit numbers: the output's size when
// the read was made and the input taken in all after it.
__attribute__((used)) const std::uint32_t* dr_read_marks() {
  static std::vector<std::uint32_t> marks;
  marks.clear();
  for (const platform::MemoryStreams::ReadMark& mark : streams.reads) {
    marks.push_back(static_cast<std::uint32_t>(mark.output_size));
    marks.push_back(static_cast<std::uint32_t>(mark.input_taken));
  }
  return marks.data();
}
__attribute__((used)) int dr_read_mark_count() {
  return static_cast<int>(streams.reads.size());
}

}  // extern "C"
