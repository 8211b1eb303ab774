// Where in a table a thing lies, named as a person finds it in a
// spreadsheet: the line of the file, and the cell by its column's letters
// (A, B, ..., Z, AA, ...), with the column's header name where there is one.
// Where the character matters, as for a quote left open, its place in the
// line follows. Every message about a place, on the command line, in the
// programming interface and on the page, is written here.
//
//   const TablePlace math{.line = 2, .cell = 3, .character = 0, .name = "数学"};
//   PlaceText(math, Language::kEnglish) == "line 2, cell C (数学)"
//   PlaceText(math, Language::kJapanese) == "2 行目 C 列（数学）"
//   const TablePlace quote{.line = 2, .cell = 2, .character = 3, .name = ""};
//   PlaceText(quote, Language::kEnglish) == "line 2, cell B, character 3"
//   PlaceText(quote, Language::kJapanese) == "2 行目 B 列 3 文字目"
//   PlaceText(TablePlace{}, Language::kEnglish) == "line 1"
//   CellLetters(28) == "AB"
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace deviation_rank {

enum class Language { kEnglish, kJapanese };

struct TablePlace {
  std::int64_t line = 1;       // from 1
  std::int64_t cell = 0;       // from 1 (A); 0: the line as a whole
  std::int64_t character = 0;  // in the line, from 1; 0: not named
  std::string name;  // the column's header name in UTF-8, shown cut (QuotedCell); empty: none
};

// A column's letters as a spreadsheet heads it: 1 "A", 26 "Z", 27 "AA",
// 703 "AAA". cell from 1.
std::string CellLetters(std::int64_t cell);

// "line 2, cell C (数学)", or in Japanese "2 行目 C 列（数学）".
std::string PlaceText(const TablePlace& place, Language language);

// A cell's text as a message quotes it: in UTF-8, cut after at most
// kMostQuotedBytes at a character's end, with "..." where it was cut; a
// text the cut would not shorten, one already cut among them, stays whole.
inline constexpr std::size_t kMostQuotedBytes = 40;
std::string QuotedCell(std::string utf8);

}  // namespace deviation_rank
