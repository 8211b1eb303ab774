// Standard streams in memory, for a front-end without a process of its own
// (the web page), the dialogue fuzzer and the tests: standard input is a span
// of bytes, delivered in reads of at most read_size bytes as a pipe delivers
// them; standard output and standard error are strings.
//
//   platform::MemoryStreams streams;
//   const unsigned char typed[] = {'7', '0', '\n'};
//   streams.input = typed;
//   streams.read_size = 2;
//   unsigned char buffer[128];
//   streams.Read(buffer, sizeof buffer).count == 2      ("70")
//   streams.Read(buffer, sizeof buffer).count == 1      ("\n")
//   streams.Read(buffer, sizeof buffer).ended == true
//   platform::MemoryStreams keyboard;
//   const unsigned char lines[] = {'7', '0', '\n', '0', '\n'};
//   keyboard.input = lines;
//   keyboard.line_reads = true;
//   keyboard.Read(buffer, sizeof buffer).count == 3      ("70\n", a line at a time)
//   keyboard.reads.back().input_taken == 3
//
// With input_open, the input is a keyboard that has not been closed: a read
// that finds the bytes used up throws InputPending instead of ending the
// input, so that the web page can pause the run there and start it again
// once another line is typed. With line_reads, a read delivers at most one
// line, as a console's keyboard does; and every read is marked, so that a
// screen can show each typed line where the program took it, as a
// terminal's echo does.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace deviation_rank {

namespace platform {

class MemoryStreams final : public Streams {
 public:
  // Thrown by a read that finds nothing left while input_open: not an error
  // of the program's, but the way a caller pauses it.
  struct InputPending {};

  std::span<const unsigned char> input;  // what is left to read
  std::size_t read_size = 128;           // the most one read delivers (>= 1)
  bool input_open = false;               // more may come: pause, not end
  bool console = false;                  // standard output is a terminal
  bool line_reads = false;               // a read ends at a line's end
  std::string output;
  std::string error;

  // With line_reads, where each read took input: the output's size then,
  // and the input taken in all after it.
  struct ReadMark {
    std::size_t output_size;
    std::size_t input_taken;
  };
  std::vector<ReadMark> reads;

  bool OpenInput() override { return true; }
  ReadResult Read(unsigned char* buffer, std::size_t capacity) override;
  OpenResult OpenOutput() override;
  int Write(const unsigned char* bytes, std::size_t count) override;
  bool OutputIsUtf8Terminal() override { return false; }
  void WriteError(std::string_view bytes) override { error += bytes; }

 private:
  std::size_t taken_ = 0;
};

}  // namespace platform

}  // namespace deviation_rank
