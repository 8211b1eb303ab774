// What the class mode tells a user of a class: which columns it took as
// subjects, and each note (a cell without a score, a subject without
// 偏差値, a row that summarises the class), in English for standard error and the programming
// interface, or in Japanese for the page. A cell is named by its place (table_place.h).
//
//   const Table table = ReadTable("名前,英語\n青木,欠席\n井上,70\n上田,\n");
//   const ClassAnalysis analysis = AnalyseClass(table, ClassOptions{.subjects = {"英語"}});
//   SubjectsText(table, analysis) == "subjects: 英語"
//   NoteText(table, analysis, analysis.notes[0], Language::kEnglish)
//       == "line 2, cell B (英語): no score: 欠席"
//   NoteText(table, analysis, analysis.notes[0], Language::kJapanese)
//       == "2 行目 B 列（英語）: 「欠席」は点数として読めないので、集計から除きました"
//   NoteText(table, analysis, analysis.notes[1], Language::kJapanese)
//       == "4 行目 B 列（英語）: 空欄なので、集計から除きました"
//   NoteText(table, analysis, analysis.notes[2], Language::kEnglish)
//       == "英語: no hensachi, for fewer than 2 scores or all of them equal"
//   NoteText(table, analysis, analysis.notes[2], Language::kJapanese)
//       == "「英語」は点数が 2 つ未満か、すべて同じなので、偏差値を出せません"
//   const Table sheet = ReadTable("名前,英語\n青木,60\n井上,70\n平均,65\n");
//   const ClassAnalysis averaged = AnalyseClass(sheet, ClassOptions{});
//   NoteText(sheet, averaged, averaged.notes[0], Language::kEnglish)
//       == "line 4, cell A (名前): 平均 is a summary of the class, not a student: left out
//       (--keep-rows keeps it)"
//   NoteText(sheet, averaged, averaged.notes[0], Language::kJapanese)
//       == "4 行目 A 列（名前）: 「平均」は集計の行なので、生徒に数えていません（--keep-rows
//       で数えます）"
#pragma once

#include <string>

#include "classroom/class_analysis.h"
#include "classroom/table_place.h"
#include "classroom/table_reader.h"
#include "workbook/workbook.h"

namespace deviation_rank {

// The notes of a workbook's sheet, put before the class's (the sheet read)
// and after them (each formula without a value); they refer to the sheet,
// which must outlive them.
void NoteSheet(ClassAnalysis& analysis, const WorkbookSheet& sheet);

// One note as a sentence, in UTF-8.
std::string NoteText(const Table& table, const ClassAnalysis& analysis, const ClassNote& note,
                     Language language);

// "subjects: 国語, 数学, 合計", or, where no column holds scores,
// "no column of scores found: every column is a label".
std::string SubjectsText(const Table& table, const ClassAnalysis& analysis);

}  // namespace deviation_rank
