#include "classroom/header_rows.h"

#include <algorithm>

#include "classroom/class_analysis.h"
#include "classroom/table_reader.h"

namespace deviation_rank {

namespace {

// What the rule needs of a row.
struct RowShape {
  std::uint32_t line = 1;
  bool after_blank = false;  // a blank row (or the input's start) right above it
  std::size_t names = 0;     // cells neither empty nor a number
  std::size_t numbers = 0;
  std::vector<bool> filled;  // each cell not blank
};

bool IsBlank(std::string_view cell) {
  return cell.find_first_not_of(" \t") == std::string_view::npos;
}

// The shapes of the first kHeaderSearchRows rows that are not blank.
std::vector<RowShape> FirstRows(std::string_view bytes, char separator, TableEncoding encoding) {
  using Kind = TableParser::Event::Kind;
  TableParser parser(separator, encoding, {kMostCellBytes, kMostColumns});
  parser.Feed(bytes);
  parser.Finish();
  std::vector<RowShape> rows;
  RowShape row;
  bool after_blank = true;
  while (rows.size() < kHeaderSearchRows) {
    const TableParser::Event event = parser.Next();
    if (event.kind == Kind::kCell) {
      const bool blank = IsBlank(event.text);
      row.filled.push_back(!blank);
      if (blank) continue;
      if (CellScore(event.text, encoding)) {
        ++row.numbers;
      } else {
        ++row.names;
      }
    } else if (event.kind == Kind::kRowEnd) {
      const bool blank = row.names + row.numbers == 0;
      if (!blank) {
        row.line = static_cast<std::uint32_t>(event.line);
        row.after_blank = after_blank;
        rows.push_back(std::move(row));
      }
      after_blank = blank;
      row = RowShape{};
    } else {
      break;  // the end, or what the reader refuses in its turn
    }
  }
  return rows;
}

// The columns up to the last one filled.
std::size_t Width(const RowShape& row) {
  std::size_t width = row.filled.size();
  while (width > 0 && !row.filled[width - 1]) --width;
  return width;
}

// A group's label above the row below: some name of that row stands under
// an empty cell of this one.
bool SpansBelow(const RowShape& above, const RowShape& below) {
  for (std::size_t k = 0; k < below.filled.size(); ++k) {
    if (below.filled[k] && (k >= above.filled.size() || !above.filled[k])) return true;
  }
  return false;
}

}  // namespace

HeaderLines FindHeader(std::string_view bytes, char separator, TextEncoding encoding) {
  const std::vector<RowShape> rows = FirstRows(bytes, separator, encoding);
  if (rows.empty()) return {};
  const auto first_scores = std::find_if(rows.begin(), rows.end(), [](const RowShape& row) {
    return row.numbers > 0 && row.names + row.numbers >= 2;
  });
  if (first_scores == rows.end()) return {rows.front().line, rows.front().line};
  // The header names every column that the first student's row fills; a
  // student whose every cell is a word (欠席) may stand between them.
  const auto names_only = [](const RowShape& row) { return row.names >= 2 && row.numbers == 0; };
  auto header_last = std::find_if(rows.begin(), first_scores, [&](const RowShape& row) {
    return names_only(row) && Width(row) >= Width(*first_scores);
  });
  if (header_last == first_scores && first_scores != rows.begin() &&
      names_only(*(first_scores - 1))) {
    header_last = first_scores - 1;
  }
  if (header_last == first_scores) {
    throw ETableError(TableRefusal::kNoHeader,
                      {.line = first_scores->line, .cell = 0, .character = 0, .name = {}});
  }
  // Rows below it that the labels above span (中間, 期末 under 1学期) belong to it ...
  auto header_first = header_last;
  while (header_last + 1 != first_scores && !(header_last + 1)->after_blank &&
         static_cast<std::size_t>(header_last - header_first) + 1 < kMostHeaderRows &&
         names_only(*(header_last + 1)) && SpansBelow(*header_last, *(header_last + 1))) {
    ++header_last;
  }
  // ... and so do the group labels above it.
  while (header_first != rows.begin() &&
         static_cast<std::size_t>(header_last - header_first) + 1 < kMostHeaderRows &&
         !header_first->after_blank) {
    const RowShape& above = *(header_first - 1);
    if (above.names < 2 || above.numbers > 0 || !SpansBelow(above, *header_first)) break;
    --header_first;
  }
  return {header_first->line, header_last->line};
}

std::vector<std::string> JoinHeaderNames(const std::vector<std::vector<std::string_view>>& rows) {
  std::size_t columns = 0;
  for (const auto& row : rows) columns = std::max(columns, row.size());
  const auto cell = [](const std::vector<std::string_view>& row, std::size_t k) {
    return k < row.size() && !IsBlank(row[k]) ? row[k] : std::string_view{};
  };
  std::vector<std::string> names(columns);
  const std::vector<std::string_view>& last = rows.back();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // A label over a named column of the last row spans the empty cells to
    // its right; one over an empty column stands for its own alone.
    std::string_view label;
    for (std::size_t k = 0; k < columns; ++k) {
      std::string_view name = cell(rows[r], k);
      const bool last_row = r + 1 == rows.size();
      if (!last_row) {
        if (!name.empty()) {
          label = cell(last, k).empty() ? std::string_view{} : name;
        } else if (!cell(last, k).empty()) {
          name = label;
        } else {
          label = {};
        }
      }
      if (name.empty()) continue;
      if (!names[k].empty()) names[k] += ' ';
      names[k] += name;
    }
  }
  return names;
}

}  // namespace deviation_rank
