// The programming interface: the statuses of every refusal, the answers
// against the calculator's, the caller's floating-point settings kept, and
// the class functions against --class's expected files.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "interface/deviation_rank.h"
#include "workbook/workbook.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The text a call hands out, in bytes for dr_free: call(&bytes, &size).
template <typename Call>
std::string Handed(Call call) {
  // The pointer starts null and the size zero, so a call that hands out nothing still builds an
  // empty string. The copy is released right after it is taken, and because EXPECT_EQ does not end
  // the test, this also happens when the status is wrong.
  char* bytes = nullptr;
  std::size_t size = 0;
  EXPECT_EQ(call(&bytes, &size), DR_OK);
  // The text is built from the pointer and the size, not up to a terminator, so exactly `size`
  // bytes are kept.
  std::string text(bytes == nullptr ? "" : bytes, size);
  dr_free(bytes);
  return text;
}

// The file is read in binary, so Shift-JIS bytes and line ends reach the reader unchanged. A
// missing file fails the test but still returns an empty string, so the comparison that follows
// fails too.
std::string Fixture(const std::string& name, const char* folder = DEVIATION_RANK_CLASSES_DIR) {
  std::ifstream file(std::string(folder) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file) << name;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The cases accept padding, full-width digits and signs, an ideographic space and a trailing
// point. They refuse option-like words and a lone sign as not a number. They tell a finite text
// beyond the doubles (1e400) from one read as infinite (1e99999).
TEST(Interface, ReadsNumbersAsTheFieldsTakeThem) {
  struct Case {
    const char* text;
    dr_status status;
    double value;
  };
  const Case cases[] = {
      {"70", DR_OK, 70},
      {" 72.5\t", DR_OK, 72.5},
      {"\xEF\xBC\x97\xEF\xBC\x90", DR_OK, 70},  // ７０
      {"\xEF\xBC\x8D\xEF\xBC\x93", DR_OK, -3},  // －３
      {"\xE3\x80\x80"
       "1e2",
       DR_OK, 100},  // an ideographic space first
      {"--help", DR_NOT_A_NUMBER, 0},
      {"--table", DR_NOT_A_NUMBER, 0},
      {"-", DR_NOT_A_NUMBER, 0},
      {"", DR_NOT_A_NUMBER, 0},
      {"70.", DR_OK, 70},
      {"abc", DR_NOT_A_NUMBER, 0},
      {"1e400", DR_TOO_LARGE, 0},
      {"1e99999", DR_NOT_FINITE, 0},
  };
  for (const Case& c : cases) {
    // The value starts at -1, which no accepted case yields, so a refusal that wrote to it would
    // show.
    double value = -1;
    EXPECT_EQ(dr_read_number(c.text, std::strlen(c.text), &value), c.status) << c.text;
    // A refusal leaves the value as it was.
    EXPECT_EQ(value, c.status == DR_OK ? c.value : -1) << c.text;
  }
  // A null destination is a bad argument, checked apart from the text.
  EXPECT_EQ(dr_read_number("70", 2, nullptr), DR_BAD_ARGUMENT);
}

TEST(Interface, OneScoreAnswersAsTheCalculator) {
  double percent = 0;
  // The percentage for 70 prints with two decimals as "2.28", and the size counts the bytes
  // without a terminator.
  ASSERT_EQ(dr_top_percent(70, &percent), DR_OK);
  dr_text text;
  ASSERT_EQ(dr_answer_text(percent, &text), DR_OK);
  EXPECT_STREQ(text.bytes, "2.28");
  EXPECT_EQ(text.size, 4U);
  // Far beyond any real score, the answer is neither clamped nor refused: it is printed negative
  // with two decimals.
  ASSERT_EQ(dr_top_percent(1e20, &percent), DR_OK);  // the classic answer, not a percentage
  ASSERT_EQ(dr_answer_text(percent, &text), DR_OK);
  EXPECT_STREQ(text.bytes, "-1994711402007163650.00");

  // Each double gets the fewest digits that name it, with exponents written as printf writes them
  // ("1e-05", "2.5e+19").
  for (const auto& [value, shortest] : {std::pair{70.0, "70"},
                                        {2.5e19, "2.5e+19"},
                                        {16.329931618554522, "16.32993161855452"},
                                        {-1.7976931348623157e308, "-1.7976931348623157e+308"},
                                        {0.00001, "1e-05"}}) {
    ASSERT_EQ(dr_shortest_text(value, &text), DR_OK);
    EXPECT_STREQ(text.bytes, shortest);
    EXPECT_EQ(text.size, std::strlen(shortest));
  }
  double hensachi = 0;
  // (82 - 70) / 8 = 1.5 standard deviations above the mean, and 50 + 1.5 × 10 = 65.
  EXPECT_EQ(dr_hensachi_of_raw(82, 70, 8, &hensachi), DR_OK);
  EXPECT_EQ(hensachi, 65);
  std::int64_t rank = 0;
  // 2.2750131948179% of 1000 is 22.75 people, and the rank given is 23.
  EXPECT_EQ(dr_rank_among(2.2750131948179, 1000, &rank), DR_OK);
  EXPECT_EQ(rank, 23);
  double answer = 0;
  // The lowest deviation score whose answer prints as 2.28 is 69.99, one hundredth below 70. Its
  // answer is printed below to show the same text.
  EXPECT_EQ(dr_lowest_hensachi_for(2.28, &hensachi, &answer), DR_OK);
  EXPECT_EQ(hensachi, 69.99);  // answered 2.28 as well
  ASSERT_EQ(dr_answer_text(answer, &text), DR_OK);
  EXPECT_STREQ(text.bytes, "2.28");
  // The exact percentage is not rounded to the two decimals of the answer, so it is checked within
  // 1e-14.
  EXPECT_EQ(dr_exact_top_percent(70, &percent), DR_OK);
  EXPECT_NEAR(percent, 2.2750131948179207, 1e-14);
  double raw = 0;
  // A deviation score of 60 is one standard deviation of 8 above the mean of 55, and 55 + 8 = 63.
  EXPECT_EQ(dr_raw_score_for(60, 55, 8, &raw), DR_OK);
  EXPECT_EQ(raw, 63);
  double sd = 0;
  // A raw score of 72, 12 above the mean of 60, gives a deviation score of 65, which is 15 above
  // 50, so the standard deviation is 12 × 10 / 15 = 8.
  EXPECT_EQ(dr_sd_for(72, 60, 65, &sd), DR_OK);
  EXPECT_EQ(sd, 8);
}

// Working backwards as the command line answers it: the table of cases the
// end-to-end test of --score-for and --sd-for reads too.
TEST(Interface, WorkingBackwardsAsTheCommandLine) {
  // An outcome named here is a refusal with this status. Any other outcome is the expected answer
  // text.
  const std::map<std::string, dr_status> statuses = {
      {"sd-not-above-zero", DR_OUT_OF_DOMAIN},
      {"any-sd", DR_ANY_VALUE},
      {"no-sd", DR_NO_ANSWER},
      {"beyond-doubles", DR_TOO_LARGE},
  };
  std::ifstream cases(DEVIATION_RANK_CASES_DIR "/working_backwards.tsv");
  ASSERT_TRUE(cases) << "no table of cases";
  int count = 0;
  // Blank lines and lines starting with '#' are skipped, and they do not add to the count.
  for (std::string line; std::getline(cases, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string question, first, mean, third, outcome;
    // Each line needs five whitespace-separated fields, and a shorter line fails the test.
    ASSERT_TRUE(fields >> question >> first >> mean >> third >> outcome) << line;
    // Read as the command line reads its arguments (5e-324 is a double).
    const auto read = [&](const std::string& text) {
      double value = 0;
      EXPECT_EQ(dr_read_number(text.data(), text.size(), &value), DR_OK) << text;
      return value;
    };
    double answer = 0;
    // Every question other than "score-for" is answered as an sd-for question.
    const dr_status status = question == "score-for"
                                 ? dr_raw_score_for(read(first), read(mean), read(third), &answer)
                                 : dr_sd_for(read(first), read(mean), read(third), &answer);
    ++count;
    const auto refusal = statuses.find(outcome);
    // For a refusal only the status is checked, and the answer is left unread.
    if (refusal != statuses.end()) {
      EXPECT_EQ(status, refusal->second) << line;
      continue;
    }
    ASSERT_EQ(status, DR_OK) << line;
    dr_text text;
    ASSERT_EQ(dr_answer_text(answer, &text), DR_OK);
    EXPECT_STREQ(text.bytes, outcome.c_str()) << line;
  }
  // A table that is missing its cases, or that is all comments, would otherwise pass without
  // checking anything.
  EXPECT_GE(count, 10);
}

// The statuses are computed as the array is built. The out, rank and text destinations are shared
// by all calls, so only the statuses are compared.
TEST(Interface, RefusalsAreStatuses) {
  double out = 0;
  std::int64_t rank = 0;
  dr_text text;
  struct Case {
    const char* what;
    dr_status status;
    dr_status expected;
  };
  const Case cases[] = {
      {"infinite score", dr_top_percent(kInfinity, &out), DR_NOT_FINITE},
      {"NaN score", dr_top_percent(kNaN, &out), DR_NOT_FINITE},
      {"infinite text", dr_answer_text(-kInfinity, &text), DR_NOT_FINITE},
      {"NaN's shortest text", dr_shortest_text(kNaN, &text), DR_NOT_FINITE},
      {"sd of 0", dr_hensachi_of_raw(70, 60, 0, &out), DR_OUT_OF_DOMAIN},
      {"negative sd", dr_hensachi_of_raw(70, 60, -1, &out), DR_OUT_OF_DOMAIN},
      {"tiny sd", dr_hensachi_of_raw(1e300, 0, 1e-300, &out), DR_TOO_LARGE},
      {"no people", dr_rank_among(2.28, 0, &rank), DR_OUT_OF_DOMAIN},
      {"too many people", dr_rank_among(2.28, DR_MOST_PEOPLE + 1, &rank), DR_OUT_OF_DOMAIN},
      {"negative percentage", dr_lowest_hensachi_for(-1, &out, &out), DR_NO_ANSWER},
      {"null result", dr_top_percent(70, nullptr), DR_BAD_ARGUMENT},
      // The rules asked of a field alone, as the page asks them.
      {"sd of 0 alone", dr_check_sd(0), DR_OUT_OF_DOMAIN},
      {"the least sd alone", dr_check_sd(5e-324), DR_OK},
      {"NaN sd alone", dr_check_sd(kNaN), DR_NOT_FINITE},
      {"2.5 people alone", dr_check_people(2.5), DR_OUT_OF_DOMAIN},
      {"the most people alone", dr_check_people(static_cast<double>(dr_most_people())), DR_OK},
      {"more people alone", dr_check_people(2 * static_cast<double>(DR_MOST_PEOPLE)),
       DR_OUT_OF_DOMAIN},
  };
  for (const Case& c : cases) EXPECT_EQ(c.status, c.expected) << c.what;
  EXPECT_STREQ(dr_status_name(DR_OUT_OF_DOMAIN), "DR_OUT_OF_DOMAIN");
  EXPECT_STREQ(dr_status_name(DR_INTERNAL), "DR_INTERNAL");
}

// A caller that rounds towards zero, or (on the x87) with a 53-bit
// significand, gets the same answers, and its settings back.
TEST(Interface, KeepsTheCallersFloatingPointSettings) {
  // The expected answer is computed first, under the settings the test starts with.
  double expected = 0;
  ASSERT_EQ(dr_top_percent(63.7, &expected), DR_OK);
  std::fenv_t before;
  std::fegetenv(&before);
  ASSERT_EQ(std::fesetround(FE_TOWARDZERO), 0);
#if defined(__i386__) || defined(__x86_64__)
  unsigned short control = 0;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  // Bits 8 and 9 of the x87 control word choose the precision. Clearing them and setting 0x200
  // selects a 53-bit significand and leaves the rounding and masks as they were.
  const unsigned short double_precision = static_cast<unsigned short>((control & ~0x300) | 0x200);
  __asm__ volatile("fldcw %0" : : "m"(double_precision));
#endif
  double percent = 0;
  EXPECT_EQ(dr_top_percent(63.7, &percent), DR_OK);
  // The answer must not change under rounding towards zero or the shorter significand.
  EXPECT_EQ(percent, expected);
  EXPECT_EQ(std::fegetround(), FE_TOWARDZERO);
#if defined(__i386__) || defined(__x86_64__)
  unsigned short after = 0;
  __asm__ volatile("fnstcw %0" : "=m"(after));
  // Reading the control word back shows that the call restored the caller's precision.
  EXPECT_EQ(after, double_precision);
#endif
  // The saved environment is put back, so later tests run under the settings they began with.
  std::fesetenv(&before);
}

// The handle is freed when the scope ends, also when an ASSERT leaves the test early. It starts
// null and stays null when a read is refused.
struct Class {
  dr_class* analysed = nullptr;
  ~Class() { dr_class_free(analysed); }
};

// The options are passed through unchanged, and they are null unless a caller gives them.
std::string TableText(const dr_class* analysed, const dr_output_options* options = nullptr) {
  return Handed([&](char** bytes, std::size_t* size) {
    return dr_class_table_text(analysed, options, bytes, size);
  });
}

// The class functions give --class's bytes on its hand-checked fixtures.
TEST(Interface, ClassGivesTheCommandLinesCells) {
  struct Case {
    const char* input;
    int total;
    std::vector<const char*> subjects;
    const char* expected;
    bool summary;
  };
  // total 1 adds a total subject. The summary case compares the summary text, and the subjects
  // case names the subjects to total.
  const Case cases[] = {
      {"class.csv", 0, {}, "class.expected.csv", false},
      {"class-sjis.csv", 0, {}, "class-sjis.expected.csv", false},
      {"class.tsv", 0, {}, "class.expected.tsv", false},
      {"class.csv", 1, {}, "class.summary.csv", true},
      {"class.csv", 1, {"数学", "英語"}, "class.total.csv", false},
  };
  for (const Case& c : cases) {
    const std::string input = Fixture(c.input);
    // The options start zeroed, so any field not set stays zero or null. An empty subject list
    // passes its data() pointer with a count of zero.
    dr_class_options options{};
    options.total = c.total;
    options.subjects = c.subjects.data();
    options.subject_count = c.subjects.size();
    Class read;
    ASSERT_EQ(dr_class_read(input.data(), input.size(), &options, &read.analysed, nullptr), DR_OK)
        << c.input;
    std::string text;
    if (c.summary) {
      char* bytes = nullptr;
      std::size_t size = 0;
      ASSERT_EQ(dr_class_summary_text(read.analysed, &bytes, &size), DR_OK);
      text.assign(bytes, size);
      dr_free(bytes);
    } else {
      text = TableText(read.analysed);
    }
    EXPECT_EQ(text, Fixture(c.expected)) << c.input << " -> " << c.expected;
  }
}

TEST(Interface, ClassResultsAndNotesAreTyped) {
  const std::string input = Fixture("class.csv");
  dr_class_options options{};
  options.total = 1;
  Class read;
  ASSERT_EQ(dr_class_read(input.data(), input.size(), &options, &read.analysed, nullptr), DR_OK);
  ASSERT_EQ(dr_class_subject_count(read.analysed), 4U);  // 国語, 数学, 英語 and the total
  EXPECT_EQ(dr_class_student_count(read.analysed), 6U);
  // The column count is checked as the fixture defines it, apart from the subject count.
  EXPECT_EQ(dr_class_column_count(read.analysed), 5U);
  EXPECT_EQ(dr_class_encoding(read.analysed), DR_ENCODING_UTF8);
  EXPECT_EQ(dr_class_separator(read.analysed), DR_SEPARATOR_COMMA);
  dr_subject subject;
  // Subject indices start at 0, while columns count from 1, so column 3 is cell C.
  ASSERT_EQ(dr_class_subject(read.analysed, 1, &subject), DR_OK);
  EXPECT_STREQ(subject.name, "数学");
  EXPECT_EQ(subject.column, 3U);
  EXPECT_EQ(subject.count, 6U);
  EXPECT_EQ(subject.mean, 71.666666666666671);
  ASSERT_EQ(dr_class_subject(read.analysed, 3, &subject), DR_OK);
  EXPECT_STREQ(subject.name, "合計");
  EXPECT_EQ(subject.column, DR_TOTAL_COLUMN);
  // 伊藤's 数学 is ８０, full-width: the highest but one, rank 2.
  dr_result result;
  // A result is addressed by student index and then subject index, both from 0.
  ASSERT_EQ(dr_class_result(read.analysed, 1, 1, &result), DR_OK);
  EXPECT_TRUE(result.present && result.scored);
  EXPECT_EQ(result.score, 80);
  EXPECT_EQ(result.rank, 2U);
  // 江藤's 国語 is blank: missing, and so is the total.
  ASSERT_EQ(dr_class_result(read.analysed, 3, 0, &result), DR_OK);
  EXPECT_FALSE(result.present);
  // With one part missing, the total is missing too rather than a partial sum.
  ASSERT_EQ(dr_class_result(read.analysed, 3, 3, &result), DR_OK);
  EXPECT_FALSE(result.present);
  ASSERT_EQ(dr_class_note_count(read.analysed), 2U);
  dr_note note;
  ASSERT_EQ(dr_class_note(read.analysed, 0, &note), DR_OK);
  EXPECT_EQ(note.kind, DR_NOTE_MISSING_SCORE);
  EXPECT_EQ(note.subject, 2U);
  // Cell 5 is cell E, which is how the English note text below names it.
  EXPECT_EQ(note.line, 2);
  EXPECT_EQ(note.cell, 5);
  EXPECT_EQ(std::string(note.text, note.size), "欠席");
  // The note as the command line and the page say it.
  const auto note_text = [&](dr_language language) {
    return Handed([&](char** bytes, std::size_t* size) {
      return dr_class_note_text(read.analysed, 0, language, bytes, size);
    });
  };
  EXPECT_EQ(note_text(DR_ENGLISH), "line 2, cell E (英語): no score: 欠席");
  // The result columns' names, as the table text's header has them.
  const auto column_name = [&](std::size_t subject, dr_result_column column) {
    return Handed([&](char** bytes, std::size_t* size) {
      return dr_class_column_name(read.analysed, subject, column, bytes, size);
    });
  };
  EXPECT_EQ(column_name(1, DR_COLUMN_HENSACHI), "数学 偏差値");
  EXPECT_EQ(column_name(3, DR_COLUMN_RANK), "合計 順位");
  char* none = nullptr;
  std::size_t none_size = 0;
  // Index 4 is one past the last of the four subjects, so it is refused rather than named.
  EXPECT_EQ(dr_class_column_name(read.analysed, 4, DR_COLUMN_RANK, &none, &none_size),
            DR_BAD_ARGUMENT);
  EXPECT_EQ(note_text(DR_JAPANESE),
            "2 行目 E 列（英語）: 「欠席」は点数として読めないので、集計から除きました");
  const char* cell = nullptr;
  std::size_t size = 0;
  // The cell's text holds a comma, and the test reads it back whole as one cell.
  ASSERT_EQ(dr_class_cell(read.analysed, 3, 1, &cell, &size), DR_OK);
  EXPECT_EQ(std::string(cell, size), "上田, 花子");
  // Student 7 is beyond the six students, and subject 4 below is beyond the four subjects.
  EXPECT_EQ(dr_class_cell(read.analysed, 7, 0, &cell, &size), DR_BAD_ARGUMENT);
  EXPECT_EQ(dr_class_result(read.analysed, 0, 4, &result), DR_BAD_ARGUMENT);
}

TEST(Interface, ClassFromAWorkbook) {
  const std::string book = Fixture("openpyxl-class.xlsx", DEVIATION_RANK_WORKBOOKS_DIR);
  Class read;
  dr_class_error error{};
  const dr_status status = dr_class_read(book.data(), book.size(), nullptr, &read.analysed, &error);
  // When this build cannot read workbooks, the refusal itself is what the test checks: its reason
  // and the English advice. The test then ends.
  if (!deviation_rank::WorkbooksRead()) {
    ASSERT_EQ(status, DR_TABLE_REFUSED);
    EXPECT_EQ(error.reason, DR_TABLE_WORKBOOK);
    EXPECT_EQ(Handed([&](char** b, std::size_t* n) {
                return dr_class_error_text(&error, DR_ENGLISH, b, n);
              }),
              "an Excel workbook (.xlsx), which this build does not read: save the sheet as CSV "
              "(UTF-8), or use the Linux build");
    return;
  }
  ASSERT_EQ(status, DR_OK);
  dr_subject subject;
  ASSERT_EQ(dr_class_subject(read.analysed, 0, &subject), DR_OK);
  EXPECT_STREQ(subject.name, "1学期 中間");
  EXPECT_EQ(subject.count, 5U);  // the rows of 平均 and 最高点 are no students
  dr_note note;
  ASSERT_EQ(dr_class_note(read.analysed, 0, &note), DR_OK);
  EXPECT_EQ(note.kind, DR_NOTE_SHEET);
  EXPECT_EQ(std::string(note.text, note.size), "3年2組");
  EXPECT_EQ(note.subject, 2U);
  EXPECT_EQ(note.line, 2);
  // Note 0 was read above, so the count is at least one and the last index does not wrap.
  const size_t last = dr_class_note_count(read.analysed) - 1;
  ASSERT_EQ(dr_class_note(read.analysed, last, &note), DR_OK);
  EXPECT_EQ(note.kind, DR_NOTE_FORMULA);  // openpyxl saves no formula's value
  EXPECT_EQ(note.line, 11);
  EXPECT_EQ(note.cell, 6);
  // The sheet named, and a file that is no workbook of this format.
  dr_class_options options{};
  // No sheet has the name or number "9", so the read is refused, and the message lists both sheets
  // by name.
  options.sheet = "9";
  Class other;
  EXPECT_EQ(dr_class_read(book.data(), book.size(), &options, &other.analysed, &error),
            DR_TABLE_REFUSED);
  EXPECT_EQ(error.reason, DR_TABLE_WORKBOOK);
  EXPECT_STREQ(error.why,
               "--sheet 9: no sheet has that name or number (the 2 sheets: メモ, 3年2組)");
}

TEST(Interface, ClassRefusalsSayWhere) {
  struct Case {
    const char* input;
    dr_table_reason reason;
    std::int64_t line, cell, character;
    const char* name;
    const char* english;
    const char* japanese;
  };
  const Case cases[] = {
      {"", DR_TABLE_EMPTY, 1, 0, 0, "", "line 1: the input holds no line",
       "1 行目: データがありません"},
      {"name,score\n", DR_TABLE_HEADER_ONLY, 2, 0, 0, "",
       "line 2: the input holds a header and no row",
       "2 行目: 見出しの行だけで、生徒の行がありません"},
      {"name,score\nA,\"70\n", DR_TABLE_UNTERMINATED_QUOTE, 2, 2, 3, "score",
       "line 2, cell B, character 3 (score): a quoted cell is not closed",
       "2 行目 B 列 3 文字目（score）: 引用符（\"）が閉じていません"},
      {"name,score\nA,70,1\n", DR_TABLE_TOO_MANY_CELLS, 2, 3, 0, "",
       "line 2, cell C: the row has more cells than the header",
       "2 行目 C 列: 見出しより多くのセルがあります"},
      {"name,name\nA,70\n", DR_TABLE_DUPLICATE_HEADER, 1, 2, 0, "name",
       "line 1, cell B (name): a header name used twice, also in cell A",
       "1 行目 B 列（name）: 同じ見出しが 2 つあります（A 列にも）"},
      // A header name longer than a message quotes is cut at a character.
      {"名前,あいうえおかきくけこさしすせそ\n青木,\"70\n", DR_TABLE_UNTERMINATED_QUOTE, 2, 2, 4,
       "あいうえおかきくけこさしす...",
       "line 2, cell B, character 4 (あいうえおかきくけこさしす...): a quoted cell is not closed",
       "2 行目 B 列 4 文字目（あいうえおかきくけこさしす...）: 引用符（\"）が閉じていません"},
  };
  // The error text comes out in the same handed-out form as the other texts, once for each
  // language.
  const auto text = [](const dr_class_error& error, dr_language language) {
    return Handed([&](char** bytes, std::size_t* size) {
      return dr_class_error_text(&error, language, bytes, size);
    });
  };
  for (const Case& c : cases) {
    Class read;
    dr_class_error error;
    EXPECT_EQ(dr_class_read(c.input, std::strlen(c.input), nullptr, &read.analysed, &error),
              DR_TABLE_REFUSED)
        << c.input;
    // A refused read leaves no class to free.
    EXPECT_EQ(read.analysed, nullptr);
    EXPECT_EQ(error.reason, c.reason) << c.input;
    EXPECT_EQ(error.line, c.line) << c.input;
    EXPECT_EQ(error.cell, c.cell) << c.input;
    EXPECT_EQ(error.character, c.character) << c.input;
    EXPECT_STREQ(error.name, c.name) << c.input;
    EXPECT_EQ(text(error, DR_ENGLISH), c.english);
    EXPECT_EQ(text(error, DR_JAPANESE), c.japanese);
  }
  // An error that holds no refusal has no text.
  dr_class_error none{};
  char* bytes = nullptr;
  std::size_t size = 0;
  EXPECT_EQ(dr_class_error_text(&none, DR_ENGLISH, &bytes, &size), DR_BAD_ARGUMENT);
  // A subject no column has, and one named twice: the index of the naming
  // at fault.
  const struct {
    std::vector<const char*> subjects;
    std::size_t at_fault;
  } unknown[] = {{{"score", "理科"}, 1}, {{"score", "name", "score"}, 2}};
  for (const auto& c : unknown) {
    dr_class_options options{};
    options.subjects = c.subjects.data();
    options.subject_count = c.subjects.size();
    Class read;
    dr_class_error error;
    const char input[] = "name,score\nA,70\nB,80\n";
    // The size leaves out the array's terminator, so only the text itself is read.
    EXPECT_EQ(dr_class_read(input, sizeof input - 1, &options, &read.analysed, &error),
              DR_UNKNOWN_SUBJECT);
    EXPECT_EQ(error.subject, c.at_fault);
  }
}

}  // namespace
