// Which rows of a sheet are its header, as a person reading the sheet finds
// them: a title and blank rows above the table are passed over, and a header
// of two or three rows (1学期 / 2学期 over 中間 / 期末) is read as one.
//
//   "2学期期末テスト\n\n番号,名前,国語\n1,青木,72\n"
//       header: line 3 alone; line 1 is a title above it
//   "番号,名前,1学期,,2学期,\n,,中間,期末,中間,期末\n1,青木,72,80,65,70\n"
//       header: lines 1 to 2; names 番号, 名前, 1学期 中間, 1学期 期末, 2学期 中間, 2学期 期末
//   "青木,72,80\n井上,65,70\n"
//       no header: refused, a row of scores with no row naming its columns above it
//
// The rule, on the first kHeaderSearchRows rows that are not blank:
// - the table's first row is the first one with a number among two cells or
//   more (a student's);
// - the header's last row is the first above it with two names or more,
//   no number, whose names reach as far right as the student's cells (so a
//   title of one cell is passed over, and a student whose cells are all
//   words, 欠席, stays a student); else the row right above the student's if
//   it has two names or more and no number; else the table has no header and
//   is refused;
// - a row right below the header's last (no blank row between) with two
//   names or more, no number, and a name under an empty cell of the row above
//   (which a group's label spans) joins it, as does such a row right above
//   the header's first; at most kMostHeaderRows rows in all;
// - without a row of numbers among them, the first row is the header.
// Rows above the header are kept, to be written back as they came. Given
// lines (--header-row) are taken as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/encoding.h"

namespace deviation_rank {

inline constexpr std::size_t kHeaderSearchRows = 32;   // rows looked at to find the header
inline constexpr std::size_t kMostHeaderRows = 3;      // rows one header joins
inline constexpr std::uint32_t kMostHeaderLine = 100;  // the latest line --header-row may name
inline constexpr std::size_t kMostJoinedHeaderBytes = std::size_t{1} << 20;  // a header's names
                                                                             // joined, in all

// The header's lines, from 1: the rows that begin on first ... last.
struct HeaderLines {
  std::uint32_t first = 1;
  std::uint32_t last = 1;
};

// The header of the readable bytes, by the rule above; raises ETableError
// (kNoHeader) where rows of scores have no header above them. A refusal of
// the bytes themselves is left to the reader, which meets it in its turn.
HeaderLines FindHeader(std::string_view bytes, char separator, TextEncoding encoding);

// Each column's name from the header's rows, top to bottom, joined by a
// space; a name above an empty cell stands for it, and for the empty cells
// to its right, as a merged cell spans them. A label repeated so is bounded
// by the table reader: the names at most kMostJoinedHeaderBytes in all.
//   JoinHeaderNames({{"番号", "1学期", ""}, {"", "中間", "期末"}})
//       == std::vector<std::string>{"番号", "1学期 中間", "1学期 期末"}
std::vector<std::string> JoinHeaderNames(const std::vector<std::vector<std::string_view>>& rows);

}  // namespace deviation_rank
