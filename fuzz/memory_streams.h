// The standard streams in memory, for the dialogue fuzzer: memory_streams.cpp
// takes the place of the operating system's platform/<os>/standard_streams.cpp.
#pragma once

#include <cstddef>
#include <span>
#include <string>

struct MemoryStreams {
  std::span<const unsigned char> input;  // what is left to read
  std::size_t read_size = 128;           // the most one read delivers (>= 1)
  bool console = false;                  // standard output is a terminal
  std::string output;
  std::string error;
};
extern MemoryStreams Streams;
