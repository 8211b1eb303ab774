// UTF-8, the one home of what the program knows of it: where a text stops
// being UTF-8 (no overlong form, no surrogate, nothing beyond U+10FFFF), a
// code point written, and a text cut at a character's end.
//
//   FirstInvalidUtf8("数学") == 6u
//   FirstInvalidUtf8("a\xC0\x80") == 1u  (an overlong NUL)
//   Utf8Boundary("数学", 4) == 3u  (the last character's start at or before 4)
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace deviation_rank {

// Where the first byte lies that does not read as UTF-8, as an offset, or
// bytes.size() where every byte reads.
std::size_t FirstInvalidUtf8(std::string_view bytes);

// Appends a code point (up to U+10FFFF, no surrogate) in UTF-8.
void AppendUtf8(std::string& out, char32_t code);

// The largest offset at most limit (and at most text.size()) where a
// character begins or the text ends.
std::size_t Utf8Boundary(std::string_view text, std::size_t limit);

}  // namespace deviation_rank
