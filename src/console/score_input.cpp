/*
 * Turns the input buffer's bytes into the dialogue's two reads. Peek maps a failed buffer, an
 * ended one and a byte 26 all to end of input, and records any failure as the pending code.
 * ReadNumber and DiscardLine walk the bytes only through Peek and Take, so every end and every
 * failure is seen the same way.
 */
#include "console/score_input.h"

namespace deviation_rank {

int StandardInput::Peek() {
  const int byte = buffer_.Peek();
  if (byte == kEndOfInput) {
    switch (buffer_.failure()) {
      case InputBuffer::Failure::kOpen: pending_.Set(IoCode::kCannotOpenInput); break;
      case InputBuffer::Failure::kRead: pending_.Set(PlatformIoCode(buffer_.error_code())); break;
      case InputBuffer::Failure::kNone: break;
    }
    return kEndOfInput;
  }
  // End() stops the buffer here, so each later Peek gives end of input without looking at the
  // bytes after the 26.
  if (byte == kEndOfFileByte) {
    buffer_.End();
    return kEndOfInput;
  }
  return byte;
}

NumberReading StandardInput::ReadNumber() {
  int byte = Peek();
  while (byte != kEndOfInput && byte <= kLastBlank) {
    Take();
    byte = Peek();
  }
  if (byte == kEndOfInput) return {};
  NumberScanner scanner;
  while (byte > kLastBlank) {
    scanner.Add(static_cast<unsigned char>(byte));
    Take();
    byte = Peek();
  }
  const NumberReading reading = scanner.Finish();
  // The reading is still returned; the failure only becomes pending, and the check after the
  // statement raises it.
  if (reading.status == NumberReading::Status::kNotANumber) pending_.Set(IoCode::kNotANumber);
  return reading;
}

void StandardInput::DiscardLine() {
  for (int byte = Peek(); byte != kEndOfInput; byte = Peek()) {
    Take();
    if (byte == '\r' || byte == '\n') return;
  }
}

}  // namespace deviation_rank
