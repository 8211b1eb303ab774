// UTF-16 read into UTF-8 and written back: both byte orders, a pair beyond
// U+FFFF, and where a text stops reading; and a table in UTF-16 read, refused
// at its place, and written back as it came.
#include "text/utf16.h"

#include <gtest/gtest.h>

#include <string>

#include "classroom/class_analysis.h"
#include "classroom/class_output.h"
#include "classroom/table_reader.h"

using namespace deviation_rank;

namespace {

std::string Le(const std::u16string& text) {
  std::string out;
  for (const char16_t unit : text) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
  }
  return out;
}

TEST(Utf16, ReadAndWrittenBack) {
  const struct {
    std::u16string units;
    std::string utf8;
  } cases[] = {
      {u"a", "a"},
      {u"数学,72", "数学,72"},
      {u"\u00E9\u3000", "\u00E9\u3000"},
      {u"\U0002000B", "\U0002000B"},  // 𠀋, a pair
  };
  for (const auto& c : cases) {
    const std::string le = Le(c.units);
    EXPECT_EQ(Utf16ToUtf8(le, Utf16::kLittleEndian).text, c.utf8);
    EXPECT_EQ(Utf16ToUtf8(le, Utf16::kLittleEndian).read, le.size());
    EXPECT_EQ(Utf8ToUtf16(c.utf8, Utf16::kLittleEndian), le);
    std::string be = le;
    for (std::size_t k = 0; k + 1 < be.size(); k += 2) std::swap(be[k], be[k + 1]);
    EXPECT_EQ(Utf16ToUtf8(be, Utf16::kBigEndian).text, c.utf8);
    EXPECT_EQ(Utf8ToUtf16(c.utf8, Utf16::kBigEndian), be);
  }
}

TEST(Utf16, StopsWhereItStopsReading) {
  const struct {
    std::string bytes;
    std::size_t read;
  } cases[] = {
      {Le(u"ab") + "c", 4},                           // a byte left over
      {Le(u"a") + Le(std::u16string(1, 0xDC00)), 2},  // a low surrogate first
      {Le(u"a") + Le(std::u16string(1, 0xD800)), 2},  // a high one at the end
      {Le(u"a") + Le(std::u16string{0xD800, u'b'}), 2},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16ToUtf8(c.bytes, Utf16::kLittleEndian).read, c.read);
}

TEST(Utf16, ATableGoesBackAsItCame) {
  const std::string input = "\xFF\xFE" + Le(u"名前\t数学\r\n青木\t50\r\n井上\t70\r\n");
  const Table table = ReadTable(input);
  EXPECT_EQ(table.utf16, Utf16::kLittleEndian);
  EXPECT_EQ(table.separator, '\t');
  const std::string output = ClassTableText(table, AnalyseClass(table, {}), {});
  EXPECT_EQ(output, "\xFF\xFE" + Le(u"名前\t数学\t数学 偏差値\t数学 上位%\t数学 順位\r\n"
                                    u"青木\t50\t40.00\t84.13\t2\r\n井上\t70\t60.00\t15.87\t1\r\n"));
  // Refused where it stops reading, by line and character.
  try {
    ReadTable("\xFF\xFE" + Le(u"名前\t数学\r\n青木\t5") + Le(std::u16string(1, 0xDC00)));
    ADD_FAILURE() << "read";
  } catch (const ETableError& error) {
    EXPECT_EQ(error.Describe(),
              "line 2, cell B, character 5 (数学): a character that is not UTF-16");
  }
}

}  // namespace
