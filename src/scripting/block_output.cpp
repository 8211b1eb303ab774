/*
 * Text gathers in one buffer and reaches standard output in blocks, with the output opened at the
 * first hand-over.
 */
#include "scripting/block_output.h"

namespace deviation_rank {

void BlockOutput::Append(std::string_view text) {
  buffer_ += text;
  if (buffer_.size() >= kBlockSize) Flush();
}

bool BlockOutput::Flush() {
  if (!failed_ && !opened_) {
    opened_ = streams_.OpenOutput().opened;
    failed_ = !opened_;
  }
  if (!failed_ && !buffer_.empty()) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer_.data());
    failed_ = streams_.Write(bytes, buffer_.size()) != platform::kNoError;
  }
  // Cleared on failure too, so dropped text never piles up.
  buffer_.clear();
  return !failed_;
}

}  // namespace deviation_rank
