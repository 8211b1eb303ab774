#include "classroom/table_place.h"

#include "text/utf8.h"

namespace deviation_rank {

std::string CellLetters(std::int64_t cell) {
  std::string letters;
  for (; cell > 0; cell = (cell - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (cell - 1) % 26));
  }
  return letters;
}

std::string PlaceText(const TablePlace& place, Language language) {
  // Appended piece by piece: GCC 12 at -O3 mistakes "x" + std::string&& for
  // an overlapping copy.
  std::string text;
  if (language == Language::kJapanese) {
    text.append(std::to_string(place.line)).append(" 行目");
    if (place.cell > 0) text.append(" ").append(CellLetters(place.cell)).append(" 列");
    if (place.character > 0)
      text.append(" ").append(std::to_string(place.character)).append(" 文字目");
    if (!place.name.empty()) text.append("（").append(QuotedCell(place.name)).append("）");
    return text;
  }
  text.append("line ").append(std::to_string(place.line));
  if (place.cell > 0) text.append(", cell ").append(CellLetters(place.cell));
  if (place.character > 0) text.append(", character ").append(std::to_string(place.character));
  if (!place.name.empty()) text.append(" (").append(QuotedCell(place.name)).append(")");
  return text;
}

std::string QuotedCell(std::string utf8) {
  constexpr std::string_view kCut = "...";
  // What a cut would not shorten stays, so that a cut text is cut once.
  if (utf8.size() <= kMostQuotedBytes + kCut.size()) return utf8;
  utf8.resize(Utf8Boundary(utf8, kMostQuotedBytes));
  return utf8.append(kCut);
}

}  // namespace deviation_rank
