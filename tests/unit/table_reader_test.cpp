// The table reader: cells, quotes, separators, line ends and encodings as
// spreadsheets write them, each input it refuses with its place, and the
// pull reader beneath it fed in pieces.
#include "classroom/table_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace deviation_rank;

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
      // The separator is the header's: a tab inside quotes is a character, a
      // blank line before the header is passed over.
      {"\"a\tb\",c\n1,2\n", {{"a\tb", "c"}, {"1", "2"}}, ',', "\n"},
      {"\r\nname\tmath\r\nA\t70\r\n", {{"name", "math"}, {"A", "70"}}, '\t', "\r\n"},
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
  EXPECT_EQ(
      ReadTable("a\n1\n", {.separator = {}, .encoding = TableEncoding::kShiftJis, .header = {}})
          .encoding,
      TableEncoding::kShiftJis);
  // Forced separators.
  EXPECT_EQ(Cells(ReadTable("a\tb,c\n1\t2,3\n", {.separator = ',', .encoding = {}, .header = {}})),
            (Grid{{"a\tb", "c"}, {"1\t2", "3"}}));
}

TEST(TableReader, RefusedWithTheirPlace) {
  using Reason = ETableError::Reason;
  const struct {
    std::string input;
    Reason reason;
    std::string said;  // in English, the place as a spreadsheet shows it
  } cases[] = {
      {"", Reason::kEmpty, "line 1: the input holds no line"},
      {",,\n\n", Reason::kEmpty, "line 1: the input holds no line"},
      {"a,b\n", Reason::kHeaderOnly, "line 2: the input holds a header and no row"},
      {"a,b\n1,\"2\n3,4\n", Reason::kUnterminatedQuote,
       "line 2, cell B, character 3 (b): a quoted cell is not closed"},
      {"a,b\n1,2\n3,4,5\n", Reason::kTooManyCells,
       "line 3, cell C: the row has more cells than the header"},
      {"a,b\n1,\"x,y\",5\n", Reason::kTooManyCells,
       "line 2, cell C: the row has more cells than the header"},
      // A quote inside an unquoted cell is a character like any other, here
      // as in the reading: the row is line 2's.
      {"a,b\n5\"6,7,8\n", Reason::kTooManyCells,
       "line 2, cell C: the row has more cells than the header"},
      // A quoted cell's line breaks count, and the place is the cell's start.
      {"a,b\n\"x\ny\",\"z\n", Reason::kUnterminatedQuote,
       "line 3, cell B, character 4 (b): a quoted cell is not closed"},
      {"a,b\n1,\xFF\n", Reason::kBadBytes,
       "line 2, cell B, character 3 (b): bytes that are neither UTF-8 nor Shift-JIS"},
      // Valid UTF-8 up to a byte that is not; valid Shift-JIS up to one too,
      // which is then the encoding the header's name is read in.
      {"\xE6\x95\xB0,b\n\x81\n", Reason::kBadBytes,
       "line 2, cell A, character 1 (謨ｰ): bytes that are neither UTF-8 nor Shift-JIS"},
      // Characters, not bytes: 名前 is two.
      {std::string("名前,数学\n青木,7") + '\0' + "\n", Reason::kNulByte,
       "line 2, cell B, character 5 (数学): a NUL byte"},
      {"a,数学,数学\n1,2,3\n", Reason::kDuplicateHeader,
       "line 1, cell C (数学): a header name used twice, also in cell B"},
      // The header's examples.
      {"名前,数学\n青木,\"70\n", Reason::kUnterminatedQuote,
       "line 2, cell B, character 4 (数学): a quoted cell is not closed"},
      // Blank lines before the header count.
      {"\n\na,a\n1,2\n", Reason::kDuplicateHeader,
       "line 3, cell B (a): a header name used twice, also in cell A"},
  };
  for (const auto& c : cases) {
    try {
      ReadTable(c.input);
      ADD_FAILURE() << "read: " << c.input;
    } catch (const ETableError& error) {
      EXPECT_EQ(error.reason(), c.reason) << c.input;
      EXPECT_EQ(error.Describe(), c.said) << c.input;
    }
  }
  // In Japanese, from the same place.
  try {
    ReadTable("名前,数学\n青木,\"70\n");
    ADD_FAILURE();
  } catch (const ETableError& error) {
    EXPECT_EQ(error.Describe(Language::kJapanese),
              "2 行目 B 列 4 文字目（数学）: 引用符（\"）が閉じていません");
  }
}

// The reader fed in pieces, cut anywhere (inside a CR LF, a doubled quote,
// a Shift-JIS character), gives the events it gives the whole input, and
// places a refusal alike.
TEST(TableParser, PiecesReadAsTheWhole) {
  using Kind = TableParser::Event::Kind;
  const auto events = [](std::string_view input, TableEncoding encoding,
                         const std::vector<std::size_t>& cuts) {
    TableParser parser(',', encoding, {.cell_bytes = 64, .columns = 8});
    std::vector<std::string> seen;
    std::size_t fed = 0;
    for (std::size_t cut_index = 0;;) {
      const TableParser::Event event = parser.Next();
      if (event.kind == Kind::kNeedInput) {
        const std::size_t next = cut_index < cuts.size() ? cuts[cut_index++] : input.size();
        if (fed == input.size()) {
          parser.Finish();
        } else {
          parser.Feed(input.substr(fed, next - fed));
          fed = next;
        }
        continue;
      }
      if (event.kind == Kind::kCell) {
        const TablePlace place = parser.CellPlace();
        seen.push_back("cell " + std::string(event.text) + " @" + std::to_string(event.offset) +
                       " " + PlaceText(place, Language::kEnglish));
      } else if (event.kind == Kind::kRowEnd) {
        seen.push_back("row " + std::to_string(event.line) + " of " + std::to_string(event.cell) +
                       " [" + std::string(event.text) + "]");
      } else if (event.kind == Kind::kRefused) {
        seen.push_back("refused " + PlaceText(parser.RefusedPlace(), Language::kEnglish));
        return seen;
      } else {
        return seen;
      }
    }
  };
  const struct {
    std::string input;
    TableEncoding encoding;
  } cases[] = {
      {"a,b\r\n\"x\"\"y\",\"two\r\nlines\"z\r\n5\"6,,\r1,", TableEncoding::kUtf8},
      {"名前,数学\n青木,\"7\n0", TableEncoding::kUtf8},  // a quote left open
      {"\x95\x5C,\x96\xBC\n\x95\x5C\x95\x5C,\"x", TableEncoding::kShiftJis},
      {"a,b\n" + std::string(70, 'x') + "\n", TableEncoding::kUtf8},  // a cell too long
  };
  for (const auto& c : cases) {
    const std::vector<std::string> whole = events(c.input, c.encoding, {});
    ASSERT_GE(whole.size(), 3u) << c.input;
    for (std::size_t cut = 0; cut <= c.input.size(); ++cut) {
      EXPECT_EQ(events(c.input, c.encoding, {cut}), whole) << c.input << " cut at " << cut;
    }
    std::vector<std::size_t> bytewise;
    for (std::size_t cut = 1; cut <= c.input.size(); ++cut) bytewise.push_back(cut);
    EXPECT_EQ(events(c.input, c.encoding, bytewise), whole) << c.input << " byte by byte";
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
  // The character is named only where it tells more than the cell.
  EXPECT_EQ(ETableError(Reason::kCellTooLong, {.line = 3, .cell = 2, .character = 7, .name = "x"})
                .Describe(),
            "line 3, cell B (x): a cell longer than 65536 bytes");
}

}  // namespace
