// Standard input read through a buffer: the one reader of the standard
// input, for the dialogue (128 bytes a read, as its home platform reads) and
// for --batch (64 KiB a read). It only delivers bytes; what a byte means, and
// what a failure becomes, is its owner's business.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/platform.h"

namespace deviation_rank {

// Bytes 0 to 32 (blanks, tabs, line ends and other control bytes) separate
// tokens; bytes 33 to 255 make them.
inline constexpr int kLastBlank = 32;

class InputBuffer {
 public:
  static constexpr int kEnd = -1;  // Peek's answer where no byte is to be had

  enum class Failure {
    kNone,
    kOpen,  // standard input could not be opened; the next Peek tries again
    kRead,  // a read failed with error_code(); the next Peek reads again
  };

  // Reads into storage, whose size is the most one read asks for.
  InputBuffer(platform::Streams& streams, std::span<unsigned char> storage)
      : streams_(streams), storage_(storage) {}

  // The next byte without taking it, or kEnd: at the end of the input (for
  // good), or where opening or reading failed (failure() says so).
  int Peek() {
    if (position_ == count_ && !Fill()) return kEnd;
    return storage_[position_];
  }
  // Takes the byte that Peek gave.
  void Take() { ++position_; }
  // The bytes buffered after the next one that Peek gives, that one first;
  // empty before Peek has filled the buffer. Skip takes count of them.
  std::string_view Buffered() const {
    return {reinterpret_cast<const char*>(storage_.data()) + position_, count_ - position_};
  }
  void Skip(std::size_t count) { position_ += count; }
  // Ends the input for good, failure or not.
  void End() { ended_ = true; }

  // Why the last Peek gave kEnd, if it was not the end of the input.
  Failure failure() const { return failure_; }
  int error_code() const { return error_code_; }

 private:
  bool Fill();

  platform::Streams& streams_;
  std::span<unsigned char> storage_;
  std::size_t position_ = 0;
  std::size_t count_ = 0;
  bool opened_ = false;
  bool ended_ = false;
  Failure failure_ = Failure::kNone;
  int error_code_ = platform::kNoError;
};

}  // namespace deviation_rank
