#include "platform/memory_streams.h"

#include <algorithm>

namespace platform {

ReadResult MemoryStreams::Read(unsigned char* buffer, std::size_t capacity) {
  if (input.empty()) {
    if (input_open) throw InputPending{};
    return {0, true, kNoError};
  }
  const std::size_t count = std::min({capacity, input.size(), read_size});
  std::copy_n(input.begin(), count, buffer);
  input = input.subspan(count);
  return {count, false, kNoError};
}

OpenResult MemoryStreams::OpenOutput() {
  return {true, console ? OutputKind::kConsole : OutputKind::kOther, kNoError};
}

int MemoryStreams::Write(const unsigned char* bytes, std::size_t count) {
  output.append(reinterpret_cast<const char*>(bytes), count);
  return kNoError;
}

}  // namespace platform
