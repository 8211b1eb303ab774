/*
 * Refills the buffer when Peek has used it up. It opens standard input at the first need and reads
 * at most the storage's size. On an open or read failure, or at the end, it returns false and
 * keeps the old position, with failure_ saying which; an end stays for good.
 */
#include "console/input_buffer.h"

namespace deviation_rank {

bool InputBuffer::Fill() {
  failure_ = Failure::kNone;
  if (ended_) return false;
  if (!opened_) {
    opened_ = streams_.OpenInput();
    if (!opened_) {
      failure_ = Failure::kOpen;
      return false;
    }
  }
  const platform::ReadResult got = streams_.Read(storage_.data(), storage_.size());
  if (got.error != platform::kNoError) {
    failure_ = Failure::kRead;
    error_code_ = got.error;
    return false;
  }
  if (got.ended) {
    ended_ = true;
    return false;
  }
  position_ = 0;
  count_ = got.count;
  return true;
}

}  // namespace deviation_rank
