/*
 * Serves standard input from the span in slices of at most read_size bytes, cut at the first line
 * end when line_reads is set and marked in reads. Standard output collects in a string.
 */
#include "platform/memory_streams.h"

#include <algorithm>

namespace deviation_rank {

namespace platform {

ReadResult MemoryStreams::Read(unsigned char* buffer, std::size_t capacity) {
  if (input.empty()) {
    // A keyboard with nothing typed yet pauses the run by throwing. Only closed input reports the
    // end.
    if (input_open) throw InputPending{};
    return {0, true, kNoError};
  }
  std::size_t count = std::min({capacity, input.size(), read_size});
  if (line_reads) {
    const auto end =
        std::find(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(count), '\n');
    if (end != input.begin() + static_cast<std::ptrdiff_t>(count)) {
      // Keep the newline and stop there. For "70\n0\n" with read_size 128, count drops from 5 to
      // 3.
      count = static_cast<std::size_t>(end - input.begin()) + 1;
    }
  }
  std::copy_n(input.begin(), count, buffer);
  input = input.subspan(count);
  taken_ += count;
  if (line_reads) reads.push_back({output.size(), taken_});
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

}  // namespace deviation_rank
