// Full-width forms as their ASCII ones, for reading a number typed in
// Japanese: the digits (U+FF10 to U+FF19; Shift-JIS 82 4F to 82 58), the
// point, the minus (U+FF0D and U+2212), the plus and the ideographic space.
//
//   FoldFullWidth("７２．５", TextEncoding::kUtf8) == std::optional<std::string>("72.5")
//   FoldFullWidth("\x81\x7C\x82\x52", TextEncoding::kShiftJis) == std::optional<std::string>("-3")
//   FoldFullWidth("欠席", TextEncoding::kUtf8) == std::nullopt  (no number anyway)
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/encoding.h"

namespace deviation_rank {

// The text with those forms as ASCII, or empty where it has other bytes
// beyond ASCII.
std::optional<std::string> FoldFullWidth(std::string_view text, TextEncoding encoding);

}  // namespace deviation_rank
