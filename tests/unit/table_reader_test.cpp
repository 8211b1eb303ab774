// The table reader: cells, quotes, separators, line ends and encodings as
// spreadsheets write them, and each input it refuses with its line and
// column.
#include "classroom/table_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The header and rows of a table, as lists of cells.
std::vector<std::vector<std::string>> Cells(const Table& table) {
  std::vector<std::vector<std::string>> out(1);
  for (std::size_t column = 0; column < table.header.size(); ++column) {
    out[0].emplace_back(table.HeaderName(column));
  }
  for (const Table::Row& row : table.rows) {
    out.emplace_back();
    for (std::size_t column = 0; column < row.cell_count; ++column) {
      out.back().emplace_back(table.At(row, column));
    }
  }
  return out;
}

using Grid = std::vector<std::vector<std::string>>;

TEST(TableReader, CellsAsSpreadsheetsWriteThem) {
  const struct {
    std::string input;
    Grid cells;
    char separator;
    std::string line_end;
  } cases[] = {
      {"a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, ',', "\r\n"},
      {"a,b\n1,2", {{"a", "b"}, {"1", "2"}}, ',', "\n"},
      {"a,b\r1,2\r", {{"a", "b"}, {"1", "2"}}, ',', "\r"},
      // Quotes: separators, doubled quotes and line breaks inside.
      {"a,b\n\"x, y\",\"say \"\"hi\"\"\"\n", {{"a", "b"}, {"x, y", "say \"hi\""}}, ',', "\n"},
      {"a,b\n\"two\r\nlines\",2\n", {{"a", "b"}, {"two\r\nlines", "2"}}, ',', "\n"},
      // A quote inside an unquoted cell is kept; an empty quoted cell is empty.
      {"a,b\n5\"6,\"\"\n", {{"a", "b"}, {"5\"6", ""}}, ',', "\n"},
      // Tab-separated, as a spreadsheet's copy gives it; a comma is then a character.
      {"name\tmath\nA, B\t70\n", {{"name", "math"}, {"A, B", "70"}}, '\t', "\n"},
      // Rows of empty cells are skipped; a short row keeps its cells.
      {"a,b,c\n1,2,3\n,,\n\n4\n", {{"a", "b", "c"}, {"1", "2", "3"}, {"4"}}, ',', "\n"},
      // A trailing separator makes one empty cell more.
      {"a,b\n1,\n", {{"a", "b"}, {"1", ""}}, ',', "\n"},
  };
  for (const auto& c : cases) {
    const Table table = ReadTable(c.input);
    EXPECT_EQ(Cells(table), c.cells) << c.input;
    EXPECT_EQ(table.separator, c.separator) << c.input;
    EXPECT_EQ(table.line_end, c.line_end) << c.input;
  }
}

TEST(TableReader, Encodings) {
  // UTF-8 with and without the byte-order mark.
  const Table marked = ReadTable("\xEF\xBB\xBF名前,数学\n青木,70\n");
  EXPECT_TRUE(marked.byte_order_mark);
  EXPECT_EQ(marked.encoding, TableEncoding::kUtf8);
  EXPECT_EQ(marked.HeaderName(0), "名前");
  const Table plain = ReadTable("名前,数学\n青木,70\n");
  EXPECT_FALSE(plain.byte_order_mark);
  EXPECT_EQ(plain.encoding, TableEncoding::kUtf8);
  // Shift-JIS: 名前,数学 / 表,70 (表 ends in 0x5C, a backslash in ASCII).
  const Table sjis = ReadTable("\x96\xBC\x91\x4F,\x90\x94\x8A\x77\r\n\x95\x5C,70\r\n");
  EXPECT_EQ(sjis.encoding, TableEncoding::kShiftJis);
  EXPECT_EQ(Cells(sjis), (Grid{{"\x96\xBC\x91\x4F", "\x90\x94\x8A\x77"}, {"\x95\x5C", "70"}}));
  // Given: ASCII reads as either.
  EXPECT_EQ(ReadTable("a\n1\n", {.separator = {}, .encoding = TableEncoding::kShiftJis}).encoding,
            TableEncoding::kShiftJis);
  // Forced separators.
  EXPECT_EQ(Cells(ReadTable("a\tb,c\n1\t2,3\n", {.separator = ',', .encoding = {}})),
            (Grid{{"a\tb", "c"}, {"1\t2", "3"}}));
}

TEST(TableReader, RefusedWithLineAndColumn) {
  using Reason = ETableError::Reason;
  const struct {
    std::string input;
    Reason reason;
    std::int64_t line;
    std::int64_t column;
  } cases[] = {
      {"", Reason::kEmpty, 1, 1},
      {",,\n\n", Reason::kEmpty, 1, 1},
      {"a,b\n", Reason::kHeaderOnly, 2, 1},
      {"a,b\n1,\"2\n3,4\n", Reason::kUnterminatedQuote, 2, 3},
      {"a,b\n1,2\n3,4,5\n", Reason::kTooManyCells, 3, 5},
      {"a,b\n1,\"x,y\",5\n", Reason::kTooManyCells, 2, 9},
      {"a,b\n1,\xFF\n", Reason::kBadBytes, 2, 3},
      // Valid UTF-8 up to a byte that is not; valid Shift-JIS up to one too.
      {"\xE6\x95\xB0,b\n\x81\n", Reason::kBadBytes, 2, 1},
      {std::string("a,b\n1,2\0\n", 9), Reason::kNulByte, 2, 4},
      {"a,数学,数学\n1,2,3\n", Reason::kDuplicateHeader, 1, 6},
  };
  for (const auto& c : cases) {
    try {
      ReadTable(c.input);
      ADD_FAILURE() << "read: " << c.input;
    } catch (const ETableError& error) {
      EXPECT_EQ(error.reason(), c.reason) << c.input << ": " << error.Describe();
      EXPECT_EQ(error.line(), c.line) << c.input << ": " << error.Describe();
      EXPECT_EQ(error.column(), c.column) << c.input << ": " << error.Describe();
    }
  }
}

TEST(TableReader, Bounds) {
  using Reason = ETableError::Reason;
  const auto reason_of = [](const std::string& input) {
    try {
      ReadTable(input);
    } catch (const ETableError& error) {
      return error.reason();
    }
    return Reason::kEmpty;
  };
  EXPECT_EQ(reason_of("a\n" + std::string(kMostCellBytes + 1, 'x') + "\n"), Reason::kCellTooLong);
  EXPECT_EQ(reason_of("a\n\"" + std::string(kMostCellBytes + 1, 'x') + "\"\n"),
            Reason::kCellTooLong);
  std::string wide;
  for (std::size_t i = 0; i <= kMostColumns; ++i) wide += "c" + std::to_string(i) + ",";
  EXPECT_EQ(reason_of(wide + "\n1\n"), Reason::kTooManyColumns);
  // Short rows under a long header: each missing cell a missing score, more
  // than the input could hold.
  std::string sparse;
  for (int i = 0; i < 300; ++i) sparse += "c" + std::to_string(i) + ",";
  sparse += "last\n";
  for (int i = 0; i < 1000; ++i) sparse += "1\n";
  EXPECT_EQ(reason_of(sparse), Reason::kTooSparse);
  sparse.resize(sparse.size() - 2 * 900);  // 100 short rows are fine
  EXPECT_NO_THROW(ReadTable(sparse));
  // Just within the bounds, the same shapes read.
  EXPECT_NO_THROW(ReadTable("a\n" + std::string(kMostCellBytes, 'x') + "\n"));
  EXPECT_EQ(ReadTable("a\n" + std::string(kMostCellBytes, 'x') + "\n").rows.size(), 1u);
  EXPECT_EQ(ETableError(Reason::kUnterminatedQuote, 3, 7).Describe(),
            "line 3, column 7: a quoted cell is not closed");
}

}  // namespace
