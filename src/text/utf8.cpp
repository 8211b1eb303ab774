/*
 * Checks and writes UTF-8. FirstInvalidUtf8 skips ASCII in blocks of eight bytes, then decodes
 * each multi-byte sequence into its code point. It returns the sequence's start on a bad lead
 * byte, a cut-off end, a byte that does not continue the sequence, an overlong form, a surrogate,
 * or a value above U+10FFFF. AppendUtf8 writes one code point in one to four bytes. Utf8Boundary
 * moves a cut back to a character's start.
 */
#include "text/utf8.h"

#include <cstdint>
#include <cstring>

namespace deviation_rank {

std::size_t FirstInvalidUtf8(std::string_view bytes) {
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (i < size) {
    // ASCII, most of a class's bytes, eight at a time.
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    std::uint64_t eight;
    if (i + sizeof eight <= size) {
      // memcpy reads the eight bytes without an aligned load; byte order does not matter, because
      // the mask tests every byte's high bit.
      std::memcpy(&eight, bytes.data() + i, sizeof eight);
      if ((eight & kHighBits) == 0) {
        i += sizeof eight;
        continue;
      }
    }
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) {
      ++i;
      continue;
    }
    std::size_t length;
    std::uint32_t least;
    std::uint32_t code;
    // 0xC0 and 0xC1 could only start overlong two-byte forms, and 0xF5 and up could only start
    // code points above U+10FFFF. A continuation byte 0x80 to 0xBF in lead position also falls
    // through to the refusal.
    if (byte >= 0xC2 && byte <= 0xDF) {
      // least is the smallest code point that needs this length; anything below it is an overlong
      // form.
      length = 2, least = 0x80, code = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      length = 3, least = 0x800, code = byte & 0x0F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      length = 4, least = 0x10000, code = byte & 0x07;
    } else {
      return i;
    }
    // A sequence cut off by the end of the text fails at its lead byte's offset.
    if (i + length > size) return i;
    for (std::size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return i;
      // E6 95 B0 gives 0x06, then 0x06 << 6 | 0x15 = 0x195, then 0x195 << 6 | 0x30 = 0x6570.
      code = (code << 6) | (next & 0x3F);
    }
    // No overlong form, no surrogate, nothing beyond U+10FFFF.
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return i;
    i += length;
  }
  return size;
}

// Each branch writes the fewest bytes that can hold the code, so output from a code point in range
// never has an overlong form.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// In "数学" with a limit of 4, byte 4 is a continuation byte and byte 3 starts 学, so the result is
// 3.
std::size_t Utf8Boundary(std::string_view text, std::size_t limit) {
  // A limit at or past the end keeps the whole text.
  if (limit >= text.size()) return text.size();
  // Back over continuation bytes (10xxxxxx) to the start of a character.
  while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80) --limit;
  return limit;
}

}  // namespace deviation_rank
