// A spreadsheet's workbook (Office Open XML, .xlsx) read as the table of one
// sheet, and a table written as a workbook: the one mapping between sheets
// and tables, for every front end that has the workbook's libraries.
//
// Reading: a sheet becomes UTF-8 CSV, a sheet row a line (row 5 is line 5,
// an empty row an empty line) and a sheet column a cell (C is the third), so
// that the table reader's places name the sheet's cells. A cell is its value
// as the sheet holds it: a number as written (72, 72.5), a shared or inline
// string, TRUE or FALSE, an error (#DIV/0!), a formula's saved value; a date
// as the sheet shows it (2026/12/13, 8:30), a text no score is read from; a
// formula with no saved value is blank, with a note. A line break inside a
// cell reads as a space.
//
//   a sheet 成績 of 名前 | 数学 over 青木 | 72, its title in row 1 and row 2 empty,
//   reads as the CSV "2学期期末テスト\n\n名前,数学\n青木,72\n", sheet.name "成績"
//
// The sheet: the one named or numbered (from 1), else the first that holds
// a number below a row of two cells or more. Bounded: each part inflated at
// most as zip_package.h says; kMostSharedStrings strings; kMostSheetCells
// cells and the rows and columns of the largest spreadsheet; no document
// type. An old binary workbook (.xls), an encrypted one and an OpenDocument
// one are refused by name, with how to save them as one that is read.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace deviation_rank {

class ZipWriter;

inline constexpr std::size_t kMostSharedStrings = std::size_t{1} << 20;  // strings a workbook
inline constexpr std::size_t kMostSheetCells = std::size_t{1} << 28;     // cells a sheet
inline constexpr std::size_t kMostSheetRows = 1048576;                   // as Excel's sheet
inline constexpr std::size_t kMostSheetColumns = 16384;                  // A ... XFD

// What a file's first bytes say it is.
enum class FileKind {
  kText,          // anything else: a CSV or tab-separated text
  kWorkbook,      // a zip holding xl/ (or any zip but the two below)
  kOpenDocument,  // a zip whose mimetype is an OpenDocument spreadsheet's (.ods)
  kCompound,      // an OLE compound file: an old .xls, or an encrypted workbook
};
FileKind KindOf(std::string_view bytes);
// Raises EWorkbookError for a kind that is not read (kOpenDocument, kCompound),
// naming it and how to save the file as one that is.
[[noreturn]] void RefuseUnread(FileKind kind, std::string_view bytes);

// Whether this build reads workbooks (the native ones do; see DEVELOPING.md).
bool WorkbooksRead();

struct SheetChoice {
  std::string name;        // the sheet's name, in UTF-8, or its number in digits where no
                           // sheet has that name; or
  std::size_t number = 0;  // its number, from 1; neither: found
};

// A cell of a sheet: its row and its column (A is 1), both from 1.
struct SheetCell {
  std::size_t row;
  std::size_t column;
};

struct WorkbookSheet {
  std::string csv;                                // the sheet as UTF-8 CSV
  std::string name;                               // the sheet's name
  std::size_t number = 0;                         // from 1
  std::size_t sheets = 0;                         // in the workbook
  std::vector<SheetCell> formulas_without_value;  // read as blank
};

// The sheet of a workbook, or of a compound file or OpenDocument one,
// refused by name; raises EWorkbookError.
WorkbookSheet ReadWorkbookSheet(std::string_view bytes, const SheetChoice& choice);

// The names of a workbook's sheets, in order.
std::vector<std::string> SheetNames(std::string_view bytes);

// A workbook of one sheet, written a row at a time: a cell that is a plain
// decimal number (72, -3.5, 48.13; not 0012, 1e3 or 72点) is a number, every
// other a string, so a student's number keeps its zeros.
//   WorkbookWriter book("成績"); book.Row({"名前", "数学"}); book.Row({"青木", "72"});
//   std::string xlsx = book.Finish();
class WorkbookWriter {
 public:
  explicit WorkbookWriter(const std::string& sheet_name);
  ~WorkbookWriter();
  void Row(const std::vector<std::string_view>& cells);
  std::string Finish();

 private:
  std::unique_ptr<ZipWriter> zip_;
  std::string sheet_;  // the sheet's XML not yet deflated
  std::size_t rows_ = 0;
};

}  // namespace deviation_rank
