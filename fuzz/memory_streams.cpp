// The standard streams in memory: standard input is the fuzzer's bytes,
// delivered in short reads as a pipe delivers them; standard output and
// standard error are strings.
#include "memory_streams.h"

#include <algorithm>

#include "platform/platform.h"

MemoryStreams Streams;

namespace platform {

bool OpenStandardInput() {
  return true;
}

ReadResult ReadStandardInput(unsigned char* buffer, std::size_t capacity) {
  std::span<const unsigned char>& input = Streams.input;
  if (input.empty()) return {0, true, kNoError};
  std::size_t count = std::min({capacity, input.size(), Streams.read_size});
  std::copy(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(count), buffer);
  input = input.subspan(count);
  return {count, false, kNoError};
}

OpenResult OpenStandardOutput() {
  return {true, Streams.console ? OutputKind::kConsole : OutputKind::kOther, kNoError};
}

int WriteStandardOutput(const unsigned char* bytes, std::size_t count) {
  Streams.output.append(reinterpret_cast<const char*>(bytes), count);
  return kNoError;
}

bool StandardOutputIsUtf8Terminal() {
  return false;
}

void WriteStandardError(std::string_view bytes) {
  Streams.error += bytes;
}

}  // namespace platform
