// The failure report: its format and fields, the message of each
// input/output code, the period rule, and the cut at 1023 bytes, which must
// never split a double-byte character.
#include "failure/failure_report.h"

#include <gtest/gtest.h>

#include <string>

#include "console/texts.h"

using namespace deviation_rank;

namespace {

std::string Utf8(std::u8string_view text) {
  return {text.begin(), text.end()};
}

TEST(FailureReport, FieldsInTheirPlaces) {
  constexpr TextEncoding kUtf8 = TextEncoding::kUtf8;
  const struct {
    std::string report;
    std::u8string_view expected;
  } cases[] = {
      {FailureReport(EInOutError(IoCode::kNotANumber, 0x1A2B), "deviation-rank", kUtf8),
       u8"EInOutErrorがモジュール deviation-rank の 00001A2B で発生しました。\n"
       u8"入力値が数値ではありません."},
      {FailureReport(EOverflow(0xFFFFFFFF), "a.exe", kUtf8),
       u8"EOverflowがモジュール a.exe の FFFFFFFF で発生しました。\n"
       u8"浮動小数点数のオーバーフロー."},
      {FailureReport(EInvalidOp(0), "x", kUtf8),
       u8"EInvalidOpがモジュール x の 00000000 で発生しました。\n不正な浮動小数点数演算命令."},
      // A message that ends in a period gets none more; an empty one none.
      {FailureReport(Exception("done.", 16), "x", kUtf8),
       u8"Exceptionがモジュール x の 00000010 で発生しました。\ndone."},
      {FailureReport(Exception("", 16), "x", kUtf8),
       u8"Exceptionがモジュール x の 00000010 で発生しました。\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.report, Utf8(c.expected));
}

TEST(FailureReport, ShiftJisBytes) {
  const std::string report =
      FailureReport(EInOutError(IoCode::kNotANumber, 0xBEEF), "m", TextEncoding::kShiftJis);
  EXPECT_EQ(report,
            "EInOutError\x82\xAA\x83\x82\x83W\x83\x85\x81[\x83\x8B m \x82\xCC 0000BEEF "
            "\x82\xC5\x94\xAD\x90\xB6\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
            "B\n"
            "\x93\xFC\x97\xCD\x92l\x82\xAA\x90\x94\x92l\x82\xC5\x82\xCD\x82\xA0\x82\xE8\x82\xDC"
            "\x82\xB9\x82\xF1.");
}

TEST(FailureReport, EachCodeItsMessage) {
  const struct {
    int code;
    std::u8string_view message;
  } cases[] = {
      {2, u8"ファイルが見つかりません"},
      {3, u8"不正なファイル名です"},
      {4, u8"オープンしたファイルが多すぎます"},
      {5, u8"ファイルへのアクセスが拒否されました"},
      {100, u8"ファイルの末尾以降を読み込みました"},
      {101, u8"ディスクがいっぱいです"},
      {106, u8"入力値が数値ではありません"},
      {104, u8"I/O エラー (104)"},  // standard input cannot be opened
      {32, u8"I/O エラー (32)"},    // a platform's own code
      {-5, u8"I/O エラー (-5)"},
  };
  for (const auto& c : cases) {
    const EInOutError error(static_cast<IoCode>(c.code), 0);
    EXPECT_EQ(error.Message(TextEncoding::kUtf8), Utf8(c.message)) << c.code;
    EXPECT_EQ(error.Code(), static_cast<IoCode>(c.code));
  }
}

// Where the 1023rd byte falls inside a character, the cut moves before it.
// The module names (as a Japanese system's file names may be) put the
// boundary on either side of a character's two (Shift-JIS) or three (UTF-8)
// bytes.
TEST(FailureReport, CutAt1023BytesBetweenCharacters) {
  const std::string sjis_character = "\x95\xCE";  // 偏
  const std::string utf8_character = Utf8(u8"偏");
  for (const TextEncoding encoding : {TextEncoding::kShiftJis, TextEncoding::kUtf8}) {
    const std::string& character =
        encoding == TextEncoding::kUtf8 ? utf8_character : sjis_character;
    for (int pad = 0; pad < 3; ++pad) {
      std::string module(static_cast<std::size_t>(pad), 'a');
      for (int i = 0; i < 600; ++i) module += character;
      const EInOutError error(IoCode::kNotANumber, 0);
      const std::string report = FailureReport(error, module, encoding);
      SCOPED_TRACE("pad " + std::to_string(pad));
      EXPECT_LE(report.size(), kMaxReportBytes);
      EXPECT_GT(report.size() + character.size(), kMaxReportBytes);
      // What is kept is the start of the report, ending after a whole
      // character of the module's name.
      const std::string prefix = report.substr(0, report.find(character));
      const std::string names = report.substr(prefix.size());
      EXPECT_EQ(names.size() % character.size(), 0u);
      for (std::size_t at = 0; at < names.size(); at += character.size()) {
        ASSERT_EQ(names.substr(at, character.size()), character) << at;
      }
    }
  }
}

}  // namespace
