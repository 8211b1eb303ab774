// The in-memory standard streams behind memory_platform.cpp.
#pragma once

#include <algorithm>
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

// Thrown by platform::ExitProcess: the run has ended with this exit code.
struct ProcessEnded {
  int code;
};
