/*
 * Folds a cell's full-width number characters into ASCII so that a number typed in Japanese can be
 * read. ASCII bytes pass through unchanged, and digits are mapped by arithmetic on their last
 * byte. The point, minus, plus and space come from kFullWidth, and any other byte above 0x7F
 * rejects the whole cell.
 */
#include "text/full_width.h"

namespace deviation_rank {
namespace {

// Full-width forms and their ASCII ones, in either encoding: the digits
// (U+FF10 .. U+FF19; Shift-JIS 82 4F .. 82 58), the point, the minus (U+FF0D
// and U+2212), the plus and the ideographic space.
struct FullWidth {
  std::string_view utf8;
  std::string_view shift_jis;
  char ascii;
};
// The U+2212 entry has no Shift-JIS bytes, so the empty() check at lookup skips it.
constexpr FullWidth kFullWidth[] = {
    {"\xEF\xBC\x8E", "\x81\x44", '.'}, {"\xEF\xBC\x8D", "\x81\x7C", '-'}, {"\xE2\x88\x92", "", '-'},
    {"\xEF\xBC\x8B", "\x81\x7B", '+'}, {"\xE3\x80\x80", "\x81\x40", ' '},
};

}  // namespace

std::optional<std::string> FoldFullWidth(std::string_view cell, TextEncoding encoding) {
  std::string out;
  out.reserve(cell.size());
  for (std::size_t i = 0; i < cell.size();) {
    const unsigned char byte = static_cast<unsigned char>(cell[i]);
    if (byte < 0x80) {
      out += static_cast<char>(byte);
      ++i;
      continue;
    }
    const std::string_view rest = cell.substr(i);
    if (encoding == TextEncoding::kUtf8 && rest.size() >= 3 && byte == 0xEF &&
        static_cast<unsigned char>(rest[1]) == 0xBC) {
      const unsigned char last = static_cast<unsigned char>(rest[2]);
      // UTF-8 EF BC 90 to EF BC 99 are U+FF10 to U+FF19; for example, EF BC 97 gives '0' + 7 =
      // '7'.
      if (last >= 0x90 && last <= 0x99) {
        out += static_cast<char>('0' + (last - 0x90));
        i += 3;
        continue;
      }
    }
    if (encoding == TextEncoding::kShiftJis && rest.size() >= 2 && byte == 0x82) {
      const unsigned char last = static_cast<unsigned char>(rest[1]);
      if (last >= 0x4F && last <= 0x58) {
        out += static_cast<char>('0' + (last - 0x4F));
        i += 2;
        continue;
      }
    }
    bool matched = false;
    for (const FullWidth& form : kFullWidth) {
      const std::string_view bytes = encoding == TextEncoding::kUtf8 ? form.utf8 : form.shift_jis;
      if (!bytes.empty() && rest.starts_with(bytes)) {
        out += form.ascii;
        i += bytes.size();
        matched = true;
        break;
      }
    }
    // A byte beyond ASCII that matches nothing ends the fold with no result.
    if (!matched) return std::nullopt;
  }
  return out;
}

}  // namespace deviation_rank
