/*
 * Converts text between UTF-16 bytes, in either byte order, and UTF-8. UnitAt and AppendUnit read
 * and write one 16-bit unit in the chosen order. Utf16ToUtf8 reads units two bytes at a time,
 * joins a high and a low surrogate into one code point, hands each code point to AppendUtf8, and
 * stops at the first unit it cannot read. Utf8ToUtf16 decodes each UTF-8 sequence by its lead byte
 * and splits a code point from U+10000 up into two surrogates. Utf16Order only looks for a
 * byte-order mark; the mark stays in the bytes.
 */
#include "text/utf16.h"

#include "text/utf8.h"

namespace deviation_rank {

namespace {

constexpr char32_t kHighSurrogates = 0xD800;  // 0xD800 ... 0xDBFF, then a low one
constexpr char32_t kLowSurrogates = 0xDC00;   // 0xDC00 ... 0xDFFF
constexpr char32_t kPastSurrogates = 0xE000;
constexpr char32_t kSupplementary = 0x10000;  // the first code point a pair writes

char32_t UnitAt(std::string_view bytes, std::size_t at, Utf16 order) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[at + k]); };
  // Little-endian puts the low byte first: the bytes 0xB0 0x65 give 0x65B0 in little-endian order
  // and 0xB065 in big-endian order.
  return order == Utf16::kLittleEndian ? char32_t(byte(0) | byte(1) << 8)
                                       : char32_t(byte(0) << 8 | byte(1));
}

void AppendUnit(std::string& out, char32_t unit, Utf16 order) {
  // Only units below 0x10000 come here, so the high byte is whole after the shift.
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  if (order == Utf16::kLittleEndian) {
    out += low;
    out += high;
  } else {
    out += high;
    out += low;
  }
}

}  // namespace

std::optional<Utf16> Utf16Order(std::string_view bytes) {
  if (bytes.starts_with(kUtf16LeMark)) return Utf16::kLittleEndian;
  if (bytes.starts_with(kUtf16BeMark)) return Utf16::kBigEndian;
  return std::nullopt;
}

Utf16Reading Utf16ToUtf8(std::string_view bytes, Utf16 order) {
  Utf16Reading reading{{}, 0};
  // Two bytes become at most three bytes of UTF-8, and a four-byte pair becomes four, so one and a
  // half times the size is enough room.
  reading.text.reserve(bytes.size() + bytes.size() / 2);
  std::size_t at = 0;
  // A lone last byte never makes a unit, so read stops in front of it.
  while (at + 2 <= bytes.size()) {
    const char32_t unit = UnitAt(bytes, at, order);
    // Any unit outside 0xD800 to 0xDFFF is a character by itself.
    if (unit < kHighSurrogates || unit >= kPastSurrogates) {
      AppendUtf8(reading.text, unit);
      at += 2;
      continue;
    }
    // A low surrogate with no high one before it, or a high one with no unit after it, ends the
    // reading at that surrogate's offset.
    if (unit >= kLowSurrogates || at + 4 > bytes.size()) break;
    const char32_t low = UnitAt(bytes, at + 2, order);
    if (low < kLowSurrogates || low >= kPastSurrogates) break;
    AppendUtf8(reading.text,
               kSupplementary + ((unit - kHighSurrogates) << 10) + (low - kLowSurrogates));
    at += 4;
  }
  // read is the offset of the first byte not turned into text.
  reading.read = at;
  return reading;
}

std::string Utf8ToUtf16(std::string_view utf8, Utf16 order) {
  std::string out;
  out.reserve(2 * utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (at + length > utf8.size()) break;  // cut short: not UTF-8
    // The lead byte keeps its low 7 - length bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
      code = code << 6 | (static_cast<unsigned char>(utf8[at + k]) & 0x3F);
    }
    at += length;
    if (code < kSupplementary) {
      AppendUnit(out, code, order);
    } else {
      // For U+1F600 the offset is 0xF600: 0xF600 >> 10 = 0x3D gives 0xD83D, and 0xF600 & 0x3FF =
      // 0x200 gives 0xDE00.
      AppendUnit(out, kHighSurrogates + ((code - kSupplementary) >> 10), order);
      AppendUnit(out, kLowSurrogates + ((code - kSupplementary) & 0x3FF), order);
    }
  }
  return out;
}

}  // namespace deviation_rank
