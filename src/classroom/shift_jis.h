// Shift-JIS (code page 932) text as UTF-8, for what the class mode shows of a
// Shift-JIS table (its header names in messages, the names --subjects gives)
// and the full-width characters it reads in cells. The cells themselves keep
// their bytes.
//
//   ShiftJisToUtf8("\x90\x94\x8A\x77") == "数学"
//   ShiftJisToUtf8("ID") == "ID"
#pragma once

#include <string>
#include <string_view>

// The text in UTF-8; a byte pair that is not a character becomes U+FFFD.
std::string ShiftJisToUtf8(std::string_view shift_jis);
