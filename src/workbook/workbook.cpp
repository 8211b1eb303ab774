/*
 * Turns one sheet of an .xlsx workbook into CSV text. ReadBook follows the package's root
 * relationships to the workbook part and collects the sheet names and parts, the date system, the
 * shared strings without their ruby, and which cell styles show dates. SheetToCsv streams one
 * sheet's XML through XmlEvents and writes each row's cells as CSV, with shared strings and date
 * serials turned into text. ReadWorkbookSheet picks the sheet by number or name, or else takes the
 * first sheet that seems to hold scores, and reports formulas stored without a value. Limits on
 * rows, columns, cells and strings stop a parse with a refusal.
 */
#include "workbook/workbook.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "workbook/cell_reference.h"
#include "workbook/workbook_error.h"
#include "workbook/xml_events.h"
#include "workbook/zip_package.h"

namespace deviation_rank {

namespace {

// The date formats built in by number: 14 ... 22 everywhere, 27 ... 36 and
// 50 ... 58 the Japanese era and year forms, 45 ... 47 times.
bool BuiltInDate(int id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
         (id >= 50 && id <= 58);
}

// What a format code shows of a serial: 'd' a date, 't' a time, 'b' both,
// 0 neither (a number). Letters in quotes, brackets ([$-411], [Red]) and
// after an escape show nothing; "General" is a number's.
char DateCode(std::string_view code) {
  // Letters are lower-cased as they are gathered, so Y and y count alike.
  std::string letters;
  for (std::size_t k = 0; k < code.size(); ++k) {
    const char c = code[k];
    if (c == '"') {
      // k moves to the closing quote, or to the end where there is none; the loop's ++k then steps
      // past it.
      k = std::min(code.find('"', k + 1), code.size());
    } else if (c == '[') {
      k = std::min(code.find(']', k + 1), code.size());
    } else if (c == '\\' || c == '_' || c == '*') {
      ++k;
    } else {
      letters += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
  }
  for (std::size_t at; (at = letters.find("general")) != std::string::npos;) {
    letters.erase(at, 7);
  }
  // An m alone is a month, but beside h or s it counts as minutes. So "h:mm" gives 't', "yyyy/m/d"
  // gives 'd', and "yyyy/m/d h:mm" gives 'b'.
  const bool date =
      letters.find_first_of("yd") != std::string::npos ||
      (letters.find('m') != std::string::npos && letters.find_first_of("hs") == std::string::npos);
  const bool time = letters.find_first_of("hs") != std::string::npos;
  return date && time ? 'b' : time ? 't' : date ? 'd' : 0;
}

// A serial date as a Japanese sheet shows it: 2026/12/13, with h:mm where it
// has a time of day; serials from 1900-01-01 (or 1904-01-01).
std::string DateText(double serial, bool from_1904, bool shows_date, bool shows_time) {
  if (!std::isfinite(serial) || serial < 0 || serial > 2958465) return "#####";  // past 9999
  double whole = std::floor(serial);
  long long days = static_cast<long long>(whole);
  // Days from 1970-01-01: serial 25569 (1900 system, which counts a
  // 1900-02-29 that never was) or 24107 (1904).
  if (!from_1904 && days < 61) days += 1;
  // After the one-day shift, serial 1 falls on 1900-01-01 and serial 60 on 1900-03-01. The steps
  // below turn days into a date by eras of 400 years (146097 days), counting years from March so
  // that a leap day ends a year. Example: serial 25569 gives z = 719468, era 4, doe 135080, yoe
  // 369, doy 306, mp 10, day 1, month 1 and year 1970.
  const long long z = days - (from_1904 ? 24107 : 25569) + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const long long day = doy - (153 * mp + 2) / 5 + 1;
  const long long month = mp < 10 ? mp + 3 : mp - 9;
  // mp counts months from March, so January and February belong to the next year.
  const long long year = yoe + era * 400 + (month <= 2);
  std::string text;
  if (shows_date) {
    text = std::to_string(year) + "/" + std::to_string(month) + "/" + std::to_string(day);
  }
  // The day's fraction rounds to whole minutes: 0.75 gives 1080, which shows as 18:00.
  const long long minutes = std::llround((serial - whole) * 1440);
  if (shows_time) {
    if (!text.empty()) text += ' ';
    const std::string mm = std::to_string(minutes % 60);
    // The minutes are padded to two digits: 1085 minutes shows as 18:05.
    text += std::to_string(minutes / 60 % 24) + ":" + (mm.size() < 2 ? "0" : "") + mm;
  }
  return text;
}

// A cell's text in CSV: quoted where it holds a comma or a quote; a line
// break is a space, so that a sheet row stays a line.
void AppendCsvCell(std::string& out, std::string_view text) {
  // a"b becomes "a""b". A text with only a line break is not quoted; the break becomes a space.
  const bool quoted = text.find_first_of(",\"") != std::string_view::npos;
  if (quoted) out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c == '\n' || c == '\r' ? ' ' : c;
  }
  if (quoted) out += '"';
}

// The member a relationship's target names, from the part's folder.
std::string PartPath(const std::string& folder, std::string_view target) {
  if (target.starts_with("/")) return std::string(target.substr(1));
  std::string path = folder;
  while (target.starts_with("../")) {
    target.remove_prefix(3);
    // path ends in a slash, so the search starts before it to find the parent's slash:
    // "xl/worksheets/" with "../x.xml" gives "xl/x.xml".
    const std::size_t slash = path.find_last_of('/', path.size() - 2);
    path = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  }
  return path + std::string(target);
}

// Reads a part through expat, its blocks as they inflate.
void ParsePart(const ZipPackage& package, const std::string& part, XmlEvents& events) {
  package.Read(part, [&](std::string_view block) { events.Parse(block); });
  // Finish comes only after every block has gone to the parser.
  events.Finish();
}

struct Sheet {
  std::string name;
  std::string part;
};

// What the workbook says beside its sheets: their names and parts, the
// shared strings, which styles show dates, and the date system.
struct Book {
  // Kept in workbook order; a sheet's part is empty where its id names no relationship.
  std::vector<Sheet> sheets;
  std::vector<std::string> strings;
  std::vector<char> date_styles;  // per cellXfs style: 0 none, 'd' date, 't' time, 'b' both
  bool from_1904 = false;
};

// The relationships of folder/name live in folder/_rels/name.rels, and the package root "" gives
// "_rels/.rels". Targets are resolved from the part's folder and keyed by Id. A missing .rels part
// gives an empty map.
std::map<std::string, std::string> Relationships(const ZipPackage& package,
                                                 const std::string& part) {
  std::map<std::string, std::string> targets;
  const std::size_t slash = part.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
  const std::string rels = folder + "_rels/" + part.substr(folder.size()) + ".rels";
  if (!package.Has(rels)) return targets;
  XmlEvents events(rels, {[&](std::string_view name, const auto& attribute) {
                            const char* id = attribute("Id");
                            const char* target = attribute("Target");
                            if (name == "Relationship" && id != nullptr && target != nullptr) {
                              targets[id] = PartPath(folder, target);
                            }
                          },
                          {},
                          {}});
  ParsePart(package, rels, events);
  return targets;
}

Book ReadBook(const ZipPackage& package) {
  Book book;
  // This default holds where the root relationships name no workbook part. Otherwise, of the
  // targets ending in workbook.xml, the last one in Id order wins.
  std::string workbook_part = "xl/workbook.xml";
  for (const auto& [id, target] : Relationships(package, "")) {
    if (target.ends_with("workbook.xml")) workbook_part = target;
  }
  if (!package.Has(workbook_part)) {
    throw EWorkbookError("a zip file that holds no workbook (no " + workbook_part +
                         "): save the sheet as an Excel workbook (.xlsx) or as CSV");
  }
  const std::map<std::string, std::string> targets = Relationships(package, workbook_part);
  {
    XmlEvents events(workbook_part,
                     {[&](std::string_view name, const auto& attribute) {
                        if (name == "sheet") {
                          const char* sheet = attribute("name");
                          const char* id = attribute("id");
                          const auto target = id != nullptr ? targets.find(id) : targets.end();
                          // A sheet with no name or no matching relationship is still listed, so
                          // numbering by position holds; the read lambda in ReadWorkbookSheet
                          // refuses an empty part.
                          book.sheets.push_back({sheet != nullptr ? sheet : "",
                                                 target != targets.end() ? target->second : ""});
                        } else if (name == "workbookPr") {
                          const char* date1904 = attribute("date1904");
                          // Only "1" or "true" switch serials to the 1904 system.
                          book.from_1904 =
                              date1904 != nullptr && (std::string_view(date1904) == "1" ||
                                                      std::string_view(date1904) == "true");
                        }
                      },
                      {},
                      {}});
    ParsePart(package, workbook_part, events);
  }
  if (book.sheets.empty()) throw EWorkbookError("the workbook has no sheet");

  // Shared strings and styles are found by the end of the workbook's relationship targets, and
  // only where the part exists.
  for (const auto& [id, target] : targets) {
    if (target.ends_with("sharedStrings.xml") && package.Has(target)) {
      // A string is its <t> texts, the ruby's (<rPh>, the reading in kana) left out.
      std::size_t bytes = 0;
      // ruby counts the rPh elements that are open, so a t inside a reading is left out even when
      // rPh elements nest.
      int ruby = 0;
      bool in_text = false;
      std::string current;
      XmlEvents* self = nullptr;
      XmlEvents events(target, {[&](std::string_view name, const auto&) {
                                  if (name == "si") current.clear();
                                  if (name == "rPh") ++ruby;
                                  if (name == "t") in_text = ruby == 0;
                                },
                                [&](std::string_view name) {
                                  if (name == "rPh") --ruby;
                                  if (name == "t") in_text = false;
                                  if (name == "si") {
                                    // At the limit the parse stops with a refusal before the list
                                    // grows further.
                                    if (book.strings.size() == kMostSharedStrings) {
                                      self->Stop("the workbook holds more than " +
                                                 std::to_string(kMostSharedStrings) +
                                                 " strings: refused");
                                      return;
                                    }
                                    bytes += current.size();
                                    book.strings.push_back(std::move(current));
                                    current.clear();
                                  }
                                },
                                [&](std::string_view text) {
                                  if (in_text) current += text;
                                }});
      // The handlers run only inside ParsePart, after self has been set here.
      self = &events;
      ParsePart(package, target, events);
    } else if (target.ends_with("styles.xml") && package.Has(target)) {
      std::map<int, char> custom;
      bool in_cell_styles = false;
      XmlEvents events(
          target, {[&](std::string_view name, const auto& attribute) {
                     if (name == "numFmt") {
                       const char* id = attribute("numFmtId");
                       const char* code = attribute("formatCode");
                       if (id != nullptr && code != nullptr) {
                         // A custom format counts only where its numFmt comes before the xf that
                         // uses it; its entry takes the place of a built-in id.
                         custom[std::atoi(id)] = DateCode(code);
                       }
                     }
                     if (name == "cellXfs") in_cell_styles = true;
                     // Only xf elements inside cellXfs are styles that a cell's s indexes by
                     // position; the xf elements elsewhere are passed over.
                     if (name == "xf" && in_cell_styles) {
                       const char* id = attribute("numFmtId");
                       const int format = id != nullptr ? std::atoi(id) : 0;
                       char kind = 0;
                       if (const auto found = custom.find(format); found != custom.end()) {
                         kind = found->second;
                       } else if (BuiltInDate(format)) {
                         // Built-in formats 18 to 21 and 45 to 47 are times, 22 is both, and the
                         // other BuiltInDate ids are dates.
                         kind = (format >= 18 && format <= 21) || (format >= 45 && format <= 47)
                                    ? 't'
                                : format == 22 ? 'b'
                                               : 'd';
                       }
                       // Every xf pushes an entry, 0 for a number format, so index n stays style
                       // n.
                       book.date_styles.push_back(kind);
                     }
                   },
                   [&](std::string_view name) {
                     if (name == "cellXfs") in_cell_styles = false;
                   },
                   {}});
      ParsePart(package, target, events);
    }
  }
  return book;
}

// One sheet's cells as CSV, row by row as the XML gives them.
class SheetToCsv {
 public:
  SheetToCsv(const Book& book, std::string part) : book_(book), part_(std::move(part)) {}

  // formulas_without_value receives each formula cell that has no stored value, as its row and its
  // column from 1.
  std::string Read(const ZipPackage& package, std::vector<SheetCell>& formulas_without_value) {
    XmlEvents events(part_, {[&](std::string_view name, const auto& attribute) {
                               Start(events, name, attribute);
                             },
                             [&](std::string_view name) { End(events, name); },
                             [&](std::string_view text) {
                               if (in_value_) value_ += text;
                             }});
    ParsePart(package, part_, events);
    // During the parse only the next row's start writes a row, so the last row is written here.
    FlushRow();
    formulas_without_value = std::move(formulas_without_value_);
    return std::move(csv_);
  }

  // Meaningful only after Read.
  bool HoldsScores() const { return holds_scores_; }

 private:
  void Start(XmlEvents& events, std::string_view name,
             const std::function<const char*(std::string_view)>& attribute) {
    if (name == "row") {
      FlushRow();
      const char* r = attribute("r");
      // A row without r follows the row before it; an r that does not read as a number gives 0,
      // which the check below refuses.
      row_ = r != nullptr ? static_cast<std::size_t>(std::strtoull(r, nullptr, 10)) : row_ + 1;
      if (row_ <= written_rows_ || row_ > kMostSheetRows) {
        return events.Stop(part_ + ": rows out of order or beyond row " +
                           std::to_string(kMostSheetRows) + ": refused");
      }
      next_column_ = 0;
    } else if (name == "c") {
      const char* r = attribute("r");
      std::size_t row = row_;
      // A cell without r takes the column after the previous cell, and the first cell of a row
      // takes column A.
      column_ = next_column_;
      // ReadReference writes column_ and row; a reference that names another row is refused.
      if (r != nullptr && (!ReadReference(r, column_, row) || row != row_)) {
        return events.Stop(part_ + ": a cell reference that is not in its row: refused");
      }
      if (column_ >= kMostSheetColumns) {
        return events.Stop(part_ + ": a cell beyond column XFD: refused");
      }
      next_column_ = column_ + 1;
      const char* t = attribute("t");
      // A cell without t is a number.
      type_ = t != nullptr ? t : "n";
      const char* s = attribute("s");
      // A missing s means style 0.
      style_ = s != nullptr ? static_cast<std::size_t>(std::strtoull(s, nullptr, 10)) : 0;
      value_.clear();
      has_value_ = false;
      has_formula_ = false;
    } else if (name == "v" || (name == "t" && type_ == "inlineStr" && ruby_ == 0)) {
      in_value_ = true;
      has_value_ = true;
    } else if (name == "f") {
      has_formula_ = true;
    } else if (name == "rPh") {
      ++ruby_;
      in_value_ = false;
    }
  }

  void End(XmlEvents& events, std::string_view name) {
    if (name == "v" || name == "t") in_value_ = false;
    if (name == "rPh") --ruby_;
    if (name != "c") return;
    // cells_ counts every closed c, empty ones included, against kMostSheetCells.
    if (++cells_ > kMostSheetCells) {
      return events.Stop(part_ + ": more than " + std::to_string(kMostSheetCells) +
                         " cells: refused");
    }
    std::string text;
    // With no value, or with a formula whose value is empty and whose type is not str, the cell
    // stays empty; a formula cell is also noted.
    if (!has_value_ || (has_formula_ && value_.empty() && type_ != "str")) {
      // openpyxl writes a formula with an empty value, Excel and LibreOffice with none.
      if (has_formula_) {
        formulas_without_value_.push_back({row_, column_ + 1});
      }
    } else if (type_ == "s") {
      const std::size_t index =
          static_cast<std::size_t>(std::strtoull(value_.c_str(), nullptr, 10));
      if (index >= book_.strings.size()) {
        return events.Stop(part_ + ", cell " + ColumnLetters(column_) + std::to_string(row_) +
                           ": a shared string that is not there: refused");
      }
      text = book_.strings[index];
    } else if (type_ == "b") {
      text = value_ == "1" ? "TRUE" : "FALSE";
    } else if (type_ == "n") {
      // An s past the styles that were read counts as a plain number.
      const char date = style_ < book_.date_styles.size() ? book_.date_styles[style_] : 0;
      if (date != 0) {
        // 'd' shows only the date, 't' only the time, 'b' both.
        text = DateText(std::strtod(value_.c_str(), nullptr), book_.from_1904, date != 't',
                        date != 'd');
      } else {
        text = value_;
        // Only plain numbers, not dates, mark the row as holding numbers.
        numbers_in_row_ = true;
      }
    } else {
      text = value_;  // str, inlineStr, e
    }
    // Empty text is not kept, so a row with no text is not written.
    if (!text.empty()) cells_in_row_.emplace_back(column_, std::move(text));
  }

  void FlushRow() {
    // A row with nothing to write leaves written_rows_ as it was, so its place becomes one of the
    // empty lines in front of the next written row.
    if (cells_in_row_.empty()) return;
    // Sorting by column writes a row's cells left to right even where the XML gives them out of
    // order.
    std::sort(cells_in_row_.begin(), cells_in_row_.end());
    // With row 3 last written and row 6 now, this adds two empty lines for rows 4 and 5.
    csv_.append(row_ - written_rows_ - 1, '\n');  // the empty rows between
    std::size_t column = 0;
    for (const auto& [at, text] : cells_in_row_) {
      // Commas fill the gap from the last column: a row whose first cell is in C gets two commas,
      // and a next cell in D gets one more.
      csv_.append(at - column, ',');
      column = at;
      AppendCsvCell(csv_, text);
    }
    csv_ += '\n';
    written_rows_ = row_;
    // Numbers count as scores only in a row after an earlier row with two or more cells, such as a
    // header, so numbers in the first filled row are not enough.
    if (numbers_in_row_ && filled_rows_ > 0) holds_scores_ = true;
    if (cells_in_row_.size() >= 2) ++filled_rows_;
    cells_in_row_.clear();
    numbers_in_row_ = false;
  }

  const Book& book_;
  std::string part_;
  std::string csv_;
  std::size_t written_rows_ = 0;  // the sheet's rows that csv_ holds
  // The row being read, counted from 1.
  std::size_t row_ = 0;
  std::size_t column_ = 0;
  std::size_t next_column_ = 0;
  std::size_t cells_ = 0;
  std::string type_;
  std::size_t style_ = 0;
  std::string value_;
  bool in_value_ = false;
  bool has_value_ = false;
  bool has_formula_ = false;
  // rPh elements open inside the current cell.
  int ruby_ = 0;
  // The current row's cells with text, as column and text.
  std::vector<std::pair<std::size_t, std::string>> cells_in_row_;
  bool numbers_in_row_ = false;
  // Rows written so far that had at least two cells.
  std::size_t filled_rows_ = 0;
  bool holds_scores_ = false;
  std::vector<SheetCell> formulas_without_value_;
};

}  // namespace

bool WorkbooksRead() {
  return true;
}

std::vector<std::string> SheetNames(std::string_view bytes) {
  const FileKind kind = KindOf(bytes);
  // Anything but a zip workbook is refused before the bytes are opened as a package.
  if (kind != FileKind::kWorkbook) RefuseUnread(kind, bytes);
  const ZipPackage package(bytes);
  std::vector<std::string> names;
  for (const Sheet& sheet : ReadBook(package).sheets) names.push_back(sheet.name);
  return names;
}

WorkbookSheet ReadWorkbookSheet(std::string_view bytes, const SheetChoice& choice) {
  const FileKind kind = KindOf(bytes);
  if (kind != FileKind::kWorkbook) RefuseUnread(kind, bytes);
  const ZipPackage package(bytes);
  const Book book = ReadBook(package);
  WorkbookSheet result;
  result.sheets = book.sheets.size();
  const auto read = [&](std::size_t k, std::vector<SheetCell>& notes, bool& scores) {
    // A sheet whose part is empty or absent is refused when it is read, whether it was chosen or
    // reached while looking for scores.
    if (book.sheets[k].part.empty() || !package.Has(book.sheets[k].part)) {
      throw EWorkbookError("sheet " + book.sheets[k].name +
                           " is not in the workbook (a chart sheet, or a damaged file)");
    }
    SheetToCsv sheet(book, book.sheets[k].part);
    std::string csv = sheet.Read(package, notes);
    scores = sheet.HoldsScores();
    return csv;
  };
  std::optional<std::size_t> chosen;
  // A number in the choice comes before its name.
  if (choice.number > 0) {
    if (choice.number > book.sheets.size()) {
      throw EWorkbookError("--sheet " + std::to_string(choice.number) + ": the workbook has " +
                           std::to_string(book.sheets.size()) + " sheets");
    }
    chosen = choice.number - 1;
  } else if (!choice.name.empty()) {
    for (std::size_t k = 0; k < book.sheets.size() && !chosen; ++k) {
      if (book.sheets[k].name == choice.name) chosen = k;
    }
    const std::string_view digits = choice.name;
    // A name that no sheet has, of at most six digits, is taken as a position: --sheet 2 picks the
    // second sheet unless a sheet is named 2. Six digits keep stoul in range.
    if (!chosen && digits.size() <= 6 &&
        digits.find_first_not_of("0123456789") == std::string_view::npos) {
      const std::size_t number = std::stoul(choice.name);
      if (number >= 1 && number <= book.sheets.size()) chosen = number - 1;
    }
    if (!chosen) {
      std::string names;
      for (const Sheet& sheet : book.sheets) names += (names.empty() ? "" : ", ") + sheet.name;
      throw EWorkbookError("--sheet " + choice.name + ": no sheet has that name or number (the " +
                           std::to_string(book.sheets.size()) + " sheets: " + names + ")");
    }
  }
  bool scores = false;
  if (chosen) {
    result.csv = read(*chosen, result.formulas_without_value, scores);
  } else {
    // The first sheet that holds scores; else the first, kept as it was read.
    for (std::size_t k = 0; k < book.sheets.size() && !scores; ++k) {
      std::vector<SheetCell> formulas;
      std::string csv = read(k, formulas, scores);
      // Sheet 0 is kept as the fallback; a later sheet replaces it only when it holds scores, and
      // that also ends the loop.
      if (k == 0 || scores) {
        chosen = k;
        result.csv = std::move(csv);
        result.formulas_without_value = std::move(formulas);
      }
    }
  }
  // chosen is set here in every case: an explicit choice sets it or throws, and otherwise the loop
  // sets it at k = 0, since ReadBook refuses a workbook with no sheet.
  result.number = *chosen + 1;
  result.name = book.sheets[*chosen].name;
  return result;
}

}  // namespace deviation_rank
