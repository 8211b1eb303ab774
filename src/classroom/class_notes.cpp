/*
 * Turns the class analysis's notes into sentences, in English or Japanese, and adds the notes of a
 * workbook sheet. NoteText branches on a note's kind and reuses its number fields in different
 * ways: for a sheet note, subject holds the sheet's number and line the count of sheets. Any kind
 * not matched before the subject lookup is treated as a note about a subject, so note.subject must
 * index analysis.subjects. Cell text is turned into UTF-8 when the table is Shift_JIS; header
 * names come through HeaderInUtf8.
 */
#include "classroom/class_notes.h"

#include "classroom/class_output.h"
#include "text/shift_jis.h"

namespace deviation_rank {

namespace {

// A cell of the table in UTF-8.
std::string InUtf8(const Table& table, std::string_view cell) {
  // Only Shift_JIS needs conversion; other encodings' cells are copied unchanged.
  return table.encoding == TableEncoding::kShiftJis ? ShiftJisToUtf8(cell) : std::string(cell);
}

// True for empty text or text made only of spaces, tabs and ideographic spaces, so the Japanese
// note can say "blank" rather than quote it.
bool Blank(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ' || text[i] == '\t') continue;
    if (text.substr(i).starts_with("\u3000")) {  // an ideographic space
      // U+3000 takes three bytes in UTF-8; skipping two here and one more with the loop's ++i
      // moves past all three.
      i += 2;
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace

void NoteSheet(ClassAnalysis& analysis, const WorkbookSheet& sheet) {
  // Inserted at the front, so the sheet note reads before the class's notes; the fields are kind,
  // subject (the sheet's number), line (the count of sheets), cell and text.
  analysis.notes.insert(analysis.notes.begin(),
                        {ClassNote::Kind::kSheet, sheet.number,
                         static_cast<std::int64_t>(sheet.sheets), 0, sheet.name});
  // Each formula cell's row and column go into line and cell, appended after the class's notes.
  for (const SheetCell& cell : sheet.formulas_without_value) {
    analysis.notes.push_back({ClassNote::Kind::kFormulaWithoutValue, 0,
                              static_cast<std::int64_t>(cell.row),
                              static_cast<std::int64_t>(cell.column), sheet.name});
  }
}

std::string NoteText(const Table& table, const ClassAnalysis& analysis, const ClassNote& note,
                     Language language) {
  const bool ja = language == Language::kJapanese;
  if (note.kind == ClassNote::Kind::kSheet) {
    const std::string name(note.text);
    return ja ? "シート「" + name + "」（" + std::to_string(note.line) + " 枚のうち " +
                    std::to_string(note.subject) + " 枚目）を読みました（--sheet でほかのシート）"
              : "read sheet " + name + " (" + std::to_string(note.subject) + " of " +
                    std::to_string(note.line) + "; --sheet chooses another)";
  }
  if (note.kind == ClassNote::Kind::kFormulaWithoutValue) {
    // note.cell counts columns from 1; a column beyond the header gets a place with no name.
    const bool named = note.cell >= 1 && static_cast<std::size_t>(note.cell) <= table.header.size();
    const TablePlace place{
        .line = note.line,
        .cell = note.cell,
        .character = 0,
        .name = named ? HeaderInUtf8(table, static_cast<std::size_t>(note.cell - 1)) : ""};
    return ja ? PlaceText(place, language) +
                    ": 数式の値がブックに保存されていないので、空欄として読みました"
                    "（表計算ソフトで開いて保存し直すと、値も保存されます）"
              : PlaceText(place, language) +
                    ": a formula whose value the workbook does not hold, read as blank (open "
                    "the workbook in a spreadsheet and save it, so that its values are saved "
                    "with it)";
  }
  if (note.kind == ClassNote::Kind::kAboveHeader) {
    const TablePlace place{.line = note.line, .cell = note.cell, .character = 0, .name = {}};
    const std::string text = QuotedCell(InUtf8(table, note.text));
    return ja ? PlaceText(place, language) + ": 「" + text +
                    "」は表の上の行なので、そのまま残しました（--header-row "
                    "で見出しの行を指定できます）"
              : PlaceText(place, language) + ": " + text +
                    " is above the header: kept as it is (--header-row names the header's line)";
  }
  if (note.kind == ClassNote::Kind::kJoinedHeader) {
    std::string names;
    // Every non-empty header name, joined with ", ": names 名前, (empty), 英語 give "名前, 英語".
    for (std::size_t column = 0; column < table.header.size(); ++column) {
      const std::string name = HeaderInUtf8(table, column);
      if (!name.empty()) names += (names.empty() ? "" : ", ") + name;
    }
    // The first and last header lines, such as "2 to 3" in English or "2〜3" in Japanese.
    const std::string lines = std::to_string(table.header_first_line) + (ja ? "〜" : " to ") +
                              std::to_string(table.header_line);
    return ja ? lines + " 行目を見出しとして、名前をつなげました: " + names +
                    "（--header-row で見出しの行を指定できます）"
              : "lines " + lines + " are the header, their names joined: " + names +
                    " (--header-row names the header's lines)";
  }
  if (note.kind == ClassNote::Kind::kSummaryRow) {
    const TablePlace place{.line = note.line,
                           .cell = note.cell,
                           .character = 0,
                           .name = HeaderInUtf8(table, static_cast<std::size_t>(note.cell - 1))};
    const std::string word = QuotedCell(InUtf8(table, note.text));
    return ja ? PlaceText(place, language) + ": 「" + word +
                    "」は集計の行なので、生徒に数えていません（--keep-rows で数えます）"
              : PlaceText(place, language) + ": " + word +
                    " is a summary of the class, not a student: left out (--keep-rows keeps it)";
  }
  // Reached by kNoHensachi and by each note about a score cell; both name the subject through
  // note.subject.
  const std::string subject = SubjectNameInUtf8(table, analysis.subjects[note.subject]);
  if (note.kind == ClassNote::Kind::kNoHensachi) {
    return ja ? "「" + subject + "」は点数が 2 つ未満か、すべて同じなので、偏差値を出せません"
              : subject + ": no hensachi, for fewer than 2 scores or all of them equal";
  }
  const TablePlace place{.line = note.line, .cell = note.cell, .character = 0, .name = subject};
  const std::string text = QuotedCell(InUtf8(table, note.text));
  // Japanese tells a blank cell apart from one that holds unreadable text; English just says "no
  // score".
  if (ja) {
    return PlaceText(place, language) + ": " +
           (Blank(text) ? std::string("空欄なので、集計から除きました")
                        : "「" + text + "」は点数として読めないので、集計から除きました");
  }
  // English adds the quoted text only when it is non-empty.
  return PlaceText(place, language) + ": no score" + (text.empty() ? "" : ": " + text);
}

std::string SubjectsText(const Table& table, const ClassAnalysis& analysis) {
  // No subjects gives a sentence of its own instead of an empty list.
  if (analysis.subjects.empty()) return "no column of scores found: every column is a label";
  std::string chosen;
  for (const SubjectSummary& subject : analysis.subjects) {
    chosen += (chosen.empty() ? "" : ", ") + SubjectNameInUtf8(table, subject);
  }
  return "subjects: " + chosen;
}

}  // namespace deviation_rank
