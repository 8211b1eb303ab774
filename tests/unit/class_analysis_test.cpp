// The class core: which columns are subjects, cells read as scores (full-
// width ones too), missing scores, ranks with ties, the total, and subjects
// without 偏差値.
#include "classroom/class_analysis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculator/calculator.h"
#include "conversion/score_conversion.h"
#include "support/plain_trapezoid.h"

using namespace deviation_rank;

namespace {

std::vector<std::size_t> SubjectColumns(const ClassAnalysis& analysis) {
  std::vector<std::size_t> columns;
  for (const SubjectSummary& subject : analysis.subjects) columns.push_back(subject.column);
  return columns;
}

TEST(ClassAnalysis, WhichColumnsAreSubjects) {
  const struct {
    std::string input;
    std::vector<std::size_t> subjects;
  } cases[] = {
      // Numbers and IDs by their header, running numbers by their cells.
      {"番号,出席番号,学籍番号,名前,数学\n1,5,1001,A,70\n2,7,1002,B,80\n", {4}},
      {"No.,ID,student_id,Math\n1,11,3,70\n2,12,4,80\n", {3}},
      {"n,score\n1,70\n2,80\n3,60\n", {1}},
      // A column of labels, and one mostly of absences, are no subjects.
      {"name,class,math,art\nA,1-A,70,欠席\nB,1-B,80,欠席\nC,1-A,90,5\n", {2}},
      // Mostly numbers: absences do not make it a label.
      {"name,math\nA,70\nB,欠席\nC,90\n", {1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SubjectColumns(AnalyseClass(ReadTable(c.input), {})), c.subjects) << c.input;
  }
  ClassOptions chosen;
  chosen.subjects = {"art", "name"};
  EXPECT_EQ(SubjectColumns(AnalyseClass(ReadTable("name,art\nA,1\nB,2\n"), chosen)),
            (std::vector<std::size_t>{1, 0}));
  // A Shift-JIS header is chosen by its name in UTF-8.
  chosen.subjects = {"数学"};
  EXPECT_EQ(SubjectColumns(AnalyseClass(ReadTable("\x90\x94\x8A\x77\n70\n80\n"), chosen)),
            (std::vector<std::size_t>{0}));
  chosen.subjects = {"理科"};
  EXPECT_THROW(AnalyseClass(ReadTable("a,b\n1,2\n"), chosen), EUnknownSubject);
  chosen.subjects = {"a", "a"};
  EXPECT_THROW(AnalyseClass(ReadTable("a,b\n1,2\n"), chosen), EUnknownSubject);
}

TEST(ClassAnalysis, CellScores) {
  const struct {
    std::string cell;
    std::optional<double> score;
  } cases[] = {
      {"70", 70},
      {" 72.5 ", 72.5},
      {"７２．５", 72.5},
      {"－３", -3},
      {"\xE2\x88\x92"
       "3",
       -3},
      {"＋８", 8},
      {"\xE3\x80\x80"
       "65",
       65},
      {"1e1", 10},
      {"", std::nullopt},
      {"欠席", std::nullopt},
      {"－", std::nullopt},
      {"＊", std::nullopt},
      {"70点", 70},
      {"７２ 点 ", 72},
      {"点", std::nullopt},
      {"70点満点", std::nullopt},
      {"70点点", std::nullopt},
      {"1e400", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CellScore(c.cell, TableEncoding::kUtf8), c.score) << c.cell;
  // In Shift-JIS: ７２．５ and －３.
  EXPECT_EQ(CellScore("\x82\x56\x82\x51\x81\x44\x82\x54", TableEncoding::kShiftJis), 72.5);
  EXPECT_EQ(CellScore("\x81\x7C\x82\x52", TableEncoding::kShiftJis), -3);
  EXPECT_EQ(CellScore("72\x93\x5F", TableEncoding::kShiftJis), 72);  // 72点
}

TEST(ClassAnalysis, RanksTiesAndMissingScores) {
  const Table table = ReadTable("name,math\nA,80\nB,\nC,90\nD,80\nE,欠席\nF,60\n");
  const ClassAnalysis analysis = AnalyseClass(table, {});
  const SubjectSummary& math = analysis.subjects[0];
  EXPECT_EQ(math.count, 4u);
  EXPECT_EQ(math.missing, 2u);
  EXPECT_EQ(math.mean, 77.5);
  EXPECT_EQ(math.median, 80);
  EXPECT_EQ(math.lowest, 60);
  EXPECT_EQ(math.highest, 90);
  // RANK.EQ: 90 first, both 80s second, 60 fourth.
  const std::uint32_t ranks[] = {2, 0, 1, 2, 0, 4};
  for (std::size_t row = 0; row < 6; ++row) {
    EXPECT_EQ(analysis.Result(0, row).rank, ranks[row]) << row;
    EXPECT_EQ(analysis.Result(0, row).present, ranks[row] != 0) << row;
  }
  // The sd is the population's, sqrt(475 / 4), correctly rounded; C's 偏差値,
  // 50 + 10 (90 - 77.5) / sd, is the exact quotient's double (worked out in
  // rational arithmetic); its answer is the plain trapezoid rule's, printed
  // 12.57 (the exact tail is 12.56).
  EXPECT_EQ(math.sd, 10.897247358851684);
  EXPECT_EQ(analysis.Result(0, 2).hensachi, 61.47078669352809);
  const double z =
      StoreReference<ReferenceExtended>((ReferenceExtended{61.47078669352809} - 50) / 10);
  EXPECT_EQ(analysis.Result(0, 2).top_percent,
            StoreReference<ReferenceExtended>(ReferenceExtended{50} -
                                              ReferenceExtended{PlainAreaFromMean(z)} * 100));
  NumberTextBuffer buffer;
  EXPECT_EQ(AnswerText(analysis.Result(0, 2).top_percent, buffer), "12.57");
  // One note a missing cell, in the table's order, with its line and column.
  ASSERT_EQ(analysis.notes.size(), 2u);
  EXPECT_EQ(analysis.notes[0].line, 3);
  EXPECT_EQ(analysis.notes[0].cell, 2);
  EXPECT_EQ(analysis.notes[0].text, "");
  EXPECT_EQ(analysis.notes[1].line, 6);
  EXPECT_EQ(analysis.notes[1].text, "欠席");
}

// Rows that summarise the class are no students: the statistics, 偏差値 and
// ranks are those of the students alone, and each such row has its note. A
// row with a student's number is a student, whatever its name says.
TEST(ClassAnalysis, SummaryRowsAreNoStudents) {
  const Table sheet = ReadTable(
      "番号,名前,国語\n1,青木,60\n2,井上,70\n3,平均,80\n,平均,70\n,最高点,80\n,Total,210\n");
  const Table students = ReadTable("番号,名前,国語\n1,青木,60\n2,井上,70\n3,平均,80\n");
  const ClassAnalysis read = AnalyseClass(sheet, {});
  const ClassAnalysis tidy = AnalyseClass(students, {});
  ASSERT_EQ(read.subjects.size(), 1u);
  EXPECT_EQ(read.subjects[0].count, 3u);
  EXPECT_EQ(read.subjects[0].missing, 0u);
  EXPECT_EQ(read.subjects[0].mean, 70);
  EXPECT_EQ(read.subjects[0].sd, tidy.subjects[0].sd);
  for (std::size_t row = 0; row < 3; ++row) {
    EXPECT_EQ(read.Result(0, row).hensachi, tidy.Result(0, row).hensachi) << row;
    EXPECT_EQ(read.Result(0, row).rank, tidy.Result(0, row).rank) << row;
  }
  for (std::size_t row = 3; row < 6; ++row) EXPECT_FALSE(read.Result(0, row).present) << row;
  ASSERT_EQ(read.notes.size(), 3u);
  const std::int64_t lines[] = {5, 6, 7};
  const std::string_view words[] = {"平均", "最高点", "Total"};
  for (std::size_t n = 0; n < 3; ++n) {
    EXPECT_EQ(read.notes[n].kind, ClassNote::Kind::kSummaryRow);
    EXPECT_EQ(read.notes[n].line, lines[n]);
    EXPECT_EQ(read.notes[n].cell, 2);
    EXPECT_EQ(read.notes[n].text, words[n]);
  }
  // Kept, they count as any row.
  ClassOptions keep;
  keep.keep_rows = true;
  const ClassAnalysis kept = AnalyseClass(sheet, keep);
  EXPECT_EQ(kept.subjects[0].count, 6u);
  EXPECT_TRUE(kept.notes.empty());
}

TEST(ClassAnalysis, TotalSampleAndSubjectsWithoutHensachi) {
  const Table table = ReadTable("n,a,b,c\nA,10,20,5\nB,30,40,5\nC,50,,5\n");
  ClassOptions options;
  options.total = true;
  const ClassAnalysis analysis = AnalyseClass(table, options);
  ASSERT_EQ(analysis.subjects.size(), 4u);
  // c: all equal; the total: A 35 and B 75, C missing b.
  EXPECT_FALSE(analysis.subjects[2].has_hensachi);
  EXPECT_FALSE(analysis.Result(2, 0).scored);
  const SubjectSummary& total = analysis.subjects[3];
  EXPECT_EQ(total.column, kTotalColumn);
  EXPECT_EQ(total.count, 2u);
  EXPECT_EQ(total.mean, 55);
  EXPECT_EQ(analysis.Result(3, 1).score, 75);
  EXPECT_FALSE(analysis.Result(3, 2).present);
  EXPECT_EQ(analysis.notes.back().kind, ClassNote::Kind::kNoHensachi);
  // A total whose plain double sum rounds is the exact sum: 1e16 + 1 + 1
  // is 10000000000000002, where adding in turn gives 1e16.
  const ClassAnalysis big = AnalyseClass(ReadTable("n,a,b,c\nA,1e16,1,1\nB,0,5,6\n"), options);
  EXPECT_EQ(big.Result(3, 0).score, 10000000000000002.0);
  EXPECT_EQ(big.Result(3, 1).score, 11);
  // The sample's sd of a: sqrt(800 / 2) = 20, the population's less.
  options.total = false;
  options.divisor = Divisor::kSample;
  EXPECT_EQ(AnalyseClass(table, options).subjects[0].sd, 20);
  // One score: no 偏差値, and with the sample's divisor no sd at all.
  options.subjects = {"a"};
  const ClassAnalysis single = AnalyseClass(ReadTable("n,a\nA,70\nB,x\nC,y\n"), options);
  ASSERT_EQ(single.subjects.size(), 1u);
  EXPECT_FALSE(single.subjects[0].has_hensachi);
  EXPECT_FALSE(single.subjects[0].has_sd);
}

}  // namespace
