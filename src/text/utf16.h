// UTF-16, as a spreadsheet saves "Unicode text": read into UTF-8 and written
// back from it, in either byte order. The byte-order mark says which.
//
//   Utf16Order("\xFF\xFE" "a\0") == Utf16::kLittleEndian
//   Utf16ToUtf8(std::string_view("a\0\xB0\x65", 4), Utf16::kLittleEndian).text == "a\u65B0"
//   Utf8ToUtf16("a", Utf16::kBigEndian) == std::string("\0a", 2)
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace deviation_rank {

enum class Utf16 { kLittleEndian, kBigEndian };

inline constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
inline constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// The byte order a byte-order mark at the start names, if any.
std::optional<Utf16> Utf16Order(std::string_view bytes);

// The text in UTF-8 as far as it reads, and the offset in bytes where it
// stops: an unpaired surrogate, or a last byte alone; bytes.size() where all
// of it reads.
struct Utf16Reading {
  std::string text;
  std::size_t read;
};
Utf16Reading Utf16ToUtf8(std::string_view bytes, Utf16 order);

// Valid UTF-8 in UTF-16, without a byte-order mark.
std::string Utf8ToUtf16(std::string_view utf8, Utf16 order);

}  // namespace deviation_rank
