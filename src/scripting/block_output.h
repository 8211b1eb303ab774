// Standard output for the scripting front-end: ASCII lines gathered in a
// large buffer and handed over whole, whatever standard output is. The
// dialogue's 128-byte hand-overs are its home platform's; scripts are not
// bound by them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace deviation_rank {

class BlockOutput {
 public:
  explicit BlockOutput(platform::Streams& streams) : streams_(streams) {}

  // Appends text; hands the buffer over once it holds kBlockSize bytes.
  void Append(std::string_view text);
  // The buffer, to append to in place; then Appended, which hands it over
  // once it holds kBlockSize bytes.
  std::string& Buffer() { return buffer_; }
  void Appended() {
    if (buffer_.size() >= kBlockSize) Flush();
  }
  // Hands over what is buffered. Returns false once any hand-over failed
  // (later text is dropped).
  bool Flush();

 private:
  static constexpr std::size_t kBlockSize = std::size_t{1} << 16;  // bytes a hand-over
  platform::Streams& streams_;
  std::string buffer_;
  bool opened_ = false;
  bool failed_ = false;
};

}  // namespace deviation_rank
