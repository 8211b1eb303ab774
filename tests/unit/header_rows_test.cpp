// Finding the header as a person reads a sheet: titles and blank rows above
// it passed over and kept, a header of two rows joined, rows of scores with
// no header refused; and the header given by its lines.
#include "classroom/header_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classroom/table_reader.h"

using namespace deviation_rank;

namespace {

struct Read {
  std::uint32_t first, last;         // the header's lines
  std::vector<std::string> names;    // its names, joined
  std::vector<std::uint32_t> above;  // the lines of the rows kept above it
  std::uint32_t first_row_line;      // the first student's line
};

Read ReadOf(const std::string& input, const TableOptions& options = {}) {
  const Table table = ReadTable(input, options);
  Read read{table.header_first_line, table.header_line, {}, {}, table.rows.front().line};
  for (std::size_t k = 0; k < table.header.size(); ++k) {
    read.names.emplace_back(table.HeaderName(k));
  }
  for (const Table::AboveRow& row : table.above) read.above.push_back(row.line);
  return read;
}

using Names = std::vector<std::string>;
using Lines = std::vector<std::uint32_t>;

TEST(HeaderRows, FoundAsAPersonReadsTheSheet) {
  const struct {
    std::string input;
    std::uint32_t first, last;
    Names names;
    Lines above;
    std::uint32_t first_row_line;
  } cases[] = {
      // A tidy table: the first row.
      {"名前,数学\n青木,72\n", 1, 1, {"名前", "数学"}, {}, 2},
      // The examples of header_rows.h: a title and a blank row above ...
      {"2学期期末テスト\n\n番号,名前,国語\n1,青木,72\n", 3, 3, {"番号", "名前", "国語"}, {1}, 4},
      // ... and a header of two rows, a term's label over its tests.
      {"番号,名前,1学期,,2学期,\n,,中間,期末,中間,期末\n1,青木,72,80,65,70\n",
       1,
       2,
       {"番号", "名前", "1学期 中間", "1学期 期末", "2学期 中間", "2学期 期末"},
       {},
       3},
      // A title spread over cells as Excel saves it, trailing commas and all.
      {"3年2組,,,\n,,,\n番号,名前,国語,数学\n1,青木,72,80\n",
       3,
       3,
       {"番号", "名前", "国語", "数学"},
       {1},
       4},
      // Two title rows, the second with two cells that stop short of the table's width.
      {"期末テスト\n3年2組,担任 山田\n\n番号,名前,国語,数学\n1,青木,72,80\n",
       4,
       4,
       {"番号", "名前", "国語", "数学"},
       {1, 2},
       5},
      // A student whose every cell is a word stays a student, under the header.
      {"名前,英語\n青木,欠席\n井上,70\n", 1, 1, {"名前", "英語"}, {}, 2},
      // A label over a column the row below leaves empty stands for itself
      // alone; the label after it spans its group.
      {"番号,1学期,,備考\n,中間,期末,\n1,72,80,\n",
       1,
       2,
       {"番号", "1学期 中間", "1学期 期末", "備考"},
       {},
       3},
      // No row of numbers: the first row is the header, as it always was.
      {"\n名前,評価\n青木,A\n", 2, 2, {"名前", "評価"}, {}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const Read read = ReadOf(c.input);
    EXPECT_EQ(read.first, c.first);
    EXPECT_EQ(read.last, c.last);
    EXPECT_EQ(read.names, c.names);
    EXPECT_EQ(read.above, c.above);
    EXPECT_EQ(read.first_row_line, c.first_row_line);
  }
}

TEST(HeaderRows, GivenLinesAreTakenAsTheyAre) {
  // Numbers for names: the header found would be none; given, it is read.
  const Read quizzes = ReadOf("番号,1,2\n1,7,8\n2,9,6\n",
                              {.separator = {}, .encoding = {}, .header = HeaderLines{1, 1}});
  EXPECT_EQ(quizzes.names, (Names{"番号", "1", "2"}));
  // The title kept above the header given.
  const Read titled = ReadOf("題,,\n名前,国語,数学\n青木,1,2\n",
                             {.separator = {}, .encoding = {}, .header = HeaderLines{2, 2}});
  EXPECT_EQ(titled.above, Lines{1});
  EXPECT_EQ(titled.names, (Names{"名前", "国語", "数学"}));
}

TEST(HeaderRows, NoHeaderIsRefusedWithItsPlace) {
  const struct {
    std::string input;
    TableOptions options;
    TableRefusal reason;
    std::string said;
  } cases[] = {
      {"青木,72,80\n井上,65,70\n",
       {},
       TableRefusal::kNoHeader,
       "line 1: a row of scores with no header row naming the columns above it (--header-row "
       "names the header's line)"},
      // A title of one cell is no header.
      {"期末テスト\n\n青木,72\n",
       {},
       TableRefusal::kNoHeader,
       "line 3: a row of scores with no header row naming the columns above it (--header-row "
       "names the header's line)"},
      {"a,b\n1,2\n",
       {.separator = {}, .encoding = {}, .header = HeaderLines{5, 5}},
       TableRefusal::kNoHeaderLine,
       "line 5: no row begins on the header's line"},
      {"a,b\n\n1,2\n",
       {.separator = {}, .encoding = {}, .header = HeaderLines{2, 2}},
       TableRefusal::kNoHeaderLine,
       "line 2: no row begins on the header's line"},
      // A long label over many columns, repeated past the joined names' bound.
      {std::string(60000, 'L') + std::string(20, ',') +
           "\nx,a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t\n" + "1" + std::string(20, ',') + "\n",
       {.separator = {}, .encoding = {}, .header = HeaderLines{1, 2}},
       TableRefusal::kHeaderTooLong,
       "line 1: a header whose rows joined make names longer than 1048576 bytes in all"},
      // Joined names meeting: both cells named.
      {"国語,,国語\n中間,,中間\n1,2,3\n",
       {.separator = {}, .encoding = {}, .header = HeaderLines{1, 2}},
       TableRefusal::kDuplicateHeader,
       "line 2, cell C (国語 中間): a header name used twice, also in cell A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    try {
      ReadTable(c.input, c.options);
      ADD_FAILURE() << "read";
    } catch (const ETableError& error) {
      EXPECT_EQ(error.reason(), c.reason);
      EXPECT_EQ(error.Describe(), c.said);
    }
  }
}

TEST(HeaderRows, JoinedNamesSpanAsMergedCells) {
  EXPECT_EQ(JoinHeaderNames({{"番号", "1学期", ""}, {"", "中間", "期末"}}),
            (Names{"番号", "1学期 中間", "1学期 期末"}));
  // Three rows: a year over terms over tests.
  EXPECT_EQ(
      JoinHeaderNames(
          {{"2026", "", "", ""}, {"1学期", "", "2学期", ""}, {"中間", "期末", "中間", "期末"}}),
      (Names{"2026 1学期 中間", "2026 1学期 期末", "2026 2学期 中間", "2026 2学期 期末"}));
}

}  // namespace
