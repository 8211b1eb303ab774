// The reader of a class's table: CSV as spreadsheets write it, or the
// tab-separated text of a spreadsheet's copy, in UTF-8 (with or without a
// byte-order mark), Shift-JIS (code page 932, what a Japanese spreadsheet
// saves as "CSV"), or UTF-16 with a byte-order mark (its "Unicode text").
//
//   ReadTable("name,math\r\nA,70\r\n\"B, C\",\"8\"\"\"\r\n") gives
//     header {"name", "math"}, rows {"A", "70"} and {"B, C", "8\""},
//     separator ',', line end CR LF, UTF-8 without a byte-order mark.
//
// Cells: a quoted cell may hold separators, line breaks and doubled quotes;
// a quote inside an unquoted cell is taken as it is. Lines end in CR LF, LF
// or CR. Rows whose cells are all empty are skipped. The separator is a tab
// where the first row of more than one cell has one between its cells,
// otherwise a comma, unless it is given. The header is found below any
// title as header_rows.h says, unless its lines are given. The encoding is
// UTF-8 where every byte reads as UTF-8, else Shift-JIS, unless it is given.
// Cells keep their bytes: nothing is converted, so a cell goes back out as it
// came in (the structural bytes of either encoding, below 0x40, never occur
// inside a Shift-JIS character).
//
// Bounded: the input at most kMostTableBytes, a cell kMostCellBytes, a row
// kMostColumns cells, and the rows times the header's cells at most
// kMostCellsPerByte times the input's bytes (so that short rows, each cell
// missing at their ends a missing score, cannot blow a small input up);
// the work is linear in the input, which is walked once, by TableParser.
// What it refuses raises ETableError with the place as a spreadsheet user
// finds it (table_place.h); these two are among table_reader_test's cases:
//
//   ReadTable("a,b\n5\"6,7,8\n") raises
//     "line 2, cell C: the row has more cells than the header"
//   ReadTable("名前,数学\n青木,\"70\n") raises
//     "line 2, cell B, character 4 (数学): a quoted cell is not closed"
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classroom/header_rows.h"
#include "classroom/table_parser.h"
#include "classroom/table_place.h"
#include "failure/errors.h"
#include "text/utf16.h"

namespace deviation_rank {

inline constexpr std::size_t kMostTableBytes = std::size_t{1} << 30;  // 1 GiB of input
inline constexpr std::size_t kMostCellBytes = std::size_t{1} << 16;   // 64 KiB a cell
inline constexpr std::size_t kMostColumns = 4096;                     // cells a row
inline constexpr std::size_t kMostCellsPerByte = 4;  // rows x header cells, a byte of input

// Where a table's input was refused, and why. The place names the character
// only where it tells more than the cell: an open quote, a bad byte.
class ETableError : public Exception {
 public:
  using Reason = TableRefusal;
  // also_cell: for a header name used twice, the other cell with the name.
  ETableError(Reason reason, TablePlace place, std::int64_t also_cell = 0);
  const char* ClassName() const override { return "ETableError"; }
  Reason reason() const { return reason_; }
  const TablePlace& place() const { return place_; }
  std::int64_t also_cell() const { return also_cell_; }
  // "line 2, cell B, character 3: a quoted cell is not closed", or
  // "2 行目 B 列 3 文字目: 引用符（"）が閉じていません"; a name used twice:
  // "line 1, cell D (数学): a header name used twice, also in cell B"
  std::string Describe(Language language = Language::kEnglish) const;
  // In English, UTF-8, whatever the report's encoding: the class mode's
  // messages go through the platform's text conversion.
  std::string Message(TextEncoding) const override { return Describe(); }

 private:
  Reason reason_;
  TablePlace place_;
  std::int64_t also_cell_;
};

struct TableOptions {
  std::optional<char> separator;          // ',' or '\t'; found from the first line if not given
  std::optional<TableEncoding> encoding;  // found from the bytes if not given
  std::optional<HeaderLines> header;      // found as header_rows.h says if not given
};

struct Table {
  TableEncoding encoding = TableEncoding::kUtf8;
  bool byte_order_mark = false;  // the input began with the UTF-8 byte-order mark
  // The input was UTF-16 with a byte-order mark, in this order: its text is
  // held in UTF-8 (encoding kUtf8), and written back as it came.
  std::optional<Utf16> utf16;
  char separator = ',';
  std::string_view line_end = "\n";  // the first line's: "\r\n", "\n" or "\r"

  // The cells' bytes, quotes taken off, one after another: the header's,
  // then the rows' in order, each row's cell ending where the next begins.
  // So a row's cell costs four bytes besides its text.
  struct Cell {
    std::uint32_t start;
    std::uint32_t size;
  };
  std::string text;
  std::vector<Cell> header;
  struct Row {
    std::uint32_t line;        // the line the row starts on, from 1
    std::uint32_t first_cell;  // in cell_ends
    std::uint32_t cell_count;  // at most header.size(); fewer are missing at the end
  };
  std::vector<Row> rows;
  std::uint32_t header_line = 1;  // the line the header's last row starts on, from 1
  // A header of several rows: the line its first starts on; its names are
  // the rows' joined (JoinHeaderNames). header_first_line == header_line for one row.
  std::uint32_t header_first_line = 1;
  bool header_found = true;  // found by the reader, not given
  // Rows above the header (a title, a date), to be written back as they came.
  struct AboveRow {
    std::uint32_t line;
    std::vector<Cell> cells;
  };
  std::vector<AboveRow> above;
  std::uint32_t body_start = 0;          // where the rows' text begins
  std::vector<std::uint32_t> cell_ends;  // where each row cell's text ends

  std::string_view Text(Cell cell) const {
    return std::string_view(text).substr(cell.start, cell.size);
  }
  std::string_view HeaderName(std::size_t column) const { return Text(header[column]); }
  // The cell of a row and column; empty past the row's last cell.
  std::string_view At(const Row& row, std::size_t column) const {
    if (column >= row.cell_count) return {};
    const std::size_t cell = row.first_cell + column;
    const std::uint32_t start = cell == 0 ? body_start : cell_ends[cell - 1];
    return std::string_view(text).substr(start, cell_ends[cell] - start);
  }
};

Table ReadTable(std::string_view bytes, const TableOptions& options = {});

}  // namespace deviation_rank
