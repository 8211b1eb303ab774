// A cell's reference as a sheet writes it (C12: the column's letters, then
// the row from 1), read and written; the one home of the workbook layer's
// A1 references.
//
//   ColumnLetters(26) == "AA"
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "workbook/workbook.h"

namespace deviation_rank {

// A cell reference's column (from 0) and row (from 1): "C12" gives 2 and 12.
inline bool ReadReference(std::string_view reference, std::size_t& column, std::size_t& row) {
  std::size_t k = 0;
  column = 0;
  while (k < reference.size() && reference[k] >= 'A' && reference[k] <= 'Z' && k < 3) {
    column = column * 26 + static_cast<std::size_t>(reference[k] - 'A' + 1);
    ++k;
  }
  if (k == 0 || column > kMostSheetColumns) return false;
  --column;
  row = 0;
  for (; k < reference.size(); ++k) {
    if (reference[k] < '0' || reference[k] > '9' || row > kMostSheetRows) return false;
    row = row * 10 + static_cast<std::size_t>(reference[k] - '0');
  }
  return row >= 1 && row <= kMostSheetRows;
}

// A column's letters from its index from 0: 0 "A", 25 "Z", 26 "AA".
inline std::string ColumnLetters(std::size_t column) {
  std::string letters;
  for (++column; column > 0; column = (column - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
  }
  return letters;
}

}  // namespace deviation_rank
