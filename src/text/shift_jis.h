// Shift-JIS (code page 932), the one home of what the program knows of it:
// which bytes open a pair and may close one, where a text stops being
// Shift-JIS, and the text in UTF-8, for what the class mode shows of a
// Shift-JIS table (its header names in messages, the names --subjects
// gives). The cells themselves keep their bytes.
//
//   ShiftJisToUtf8("\x90\x94\x8A\x77") == "数学"
//   ShiftJisToUtf8("ID") == "ID"
//   IsShiftJisLead(0x90) == true
//   FirstInvalidShiftJis("\x90\x94\x81") == 2u  (a lead byte with nothing after it)
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace deviation_rank {

// 0x81 to 0x9F and 0xE0 to 0xFC open a pair.
constexpr bool IsShiftJisLead(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
// 0x40 to 0xFC but 0x7F close one.
constexpr bool IsShiftJisTrail(unsigned char byte) {
  return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// Where the first byte lies that does not read as Shift-JIS, as an offset,
// or bytes.size() where every byte reads: ASCII, half-width katakana
// (0xA1 to 0xDF), and pairs.
std::size_t FirstInvalidShiftJis(std::string_view bytes);

// The text in UTF-8; a byte pair that is not a character becomes U+FFFD.
std::string ShiftJisToUtf8(std::string_view shift_jis);

}  // namespace deviation_rank
