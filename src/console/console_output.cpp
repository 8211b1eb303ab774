/*
 * Collects standard output's bytes in a 128-byte buffer and hands them to the platform streams.
 * Write opens the output at first use and hands the buffer over each time it fills. EndStatement
 * hands it over only on a terminal, and Flush does whenever the output is open. Open and HandOver
 * record failures in the shared PendingIoCode, which Write checks first, so nothing is written
 * while a code is pending.
 */
#include "console/console_output.h"

#include <algorithm>

namespace deviation_rank {

bool StandardOutput::Open() {
  if (!opened_) {
    const platform::OpenResult result = streams_.OpenOutput();
    if (!result.opened) {
      // An open that fails without a platform error gets kCannotOpenOutput.
      pending_.Set(result.error != platform::kNoError ? PlatformIoCode(result.error)
                                                      : IoCode::kCannotOpenOutput);
      return false;
    }
    opened_ = true;
    console_ = result.kind == platform::OutputKind::kConsole;
  }
  return true;
}

void StandardOutput::Write(std::string_view bytes) {
  if (pending_.Any() || !Open()) return;
  while (!bytes.empty()) {
    const std::size_t room = std::min(kBufferSize - count_, bytes.size());
    std::copy_n(bytes.data(), room, buffer_ + count_);
    count_ += room;
    bytes.remove_prefix(room);
    if (count_ == kBufferSize) {
      HandOver();
      if (pending_.Any()) return;
    }
  }
}

void StandardOutput::WriteLineEnd() {
  Write("\r\n");
}

void StandardOutput::EndStatement() {
  if (opened_ && console_) HandOver();
}

void StandardOutput::Flush() {
  if (opened_) HandOver();
}

void StandardOutput::HandOver() {
  if (count_ == 0) return;
  const int error = streams_.Write(buffer_, count_);
  count_ = 0;
  if (error != platform::kNoError) pending_.Set(PlatformIoCode(error));
}

}  // namespace deviation_rank
