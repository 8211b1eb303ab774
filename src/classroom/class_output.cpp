/*
 * Writes a class's results back as a table in the input's form, and as a summary. WriteCells does
 * the work: it writes the title rows and then the header, with each subject's result names after
 * its column and the total's after the last column. It then writes every row, handing text to a
 * callback in blocks that each end at a row's end. WriteClassTable converts those blocks to UTF-16
 * where the input was UTF-16, ClassTableText gathers them into one string, and ClassWorkbook
 * parses them again as UTF-8 rows for a workbook. New column names use Japanese when any header
 * byte is beyond ASCII.
 */
#include "classroom/class_output.h"

#include <algorithm>

#include "calculator/calculator.h"
#include "classroom/class_labels.h"
#include "numeric/shortest_text.h"
#include "text/shift_jis.h"
#include "workbook/workbook.h"

namespace deviation_rank {

namespace {

// The UTF-8 byte-order mark.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Checked before each row, so a block can pass this size by up to one row.
constexpr std::size_t kBlockBytes = std::size_t{1} << 16;  // handed to the writer at a time
// A subject is cached only when its distinct scores times 4 do not exceed the rows: 40 rows with
// 10 distinct scores are cached (40 ≤ 40), 11 are not (44 > 40).
constexpr std::size_t kRepeats = 4;  // scores a distinct one stands for, at least, to be cached

// The result cells of a subject's distinct scores, one after another.
struct ResultCells {
  // Each distinct score's result cells, each cell led by the separator, concatenated.
  std::string text;
  // ends[i] is where score i's cells end in text; they start at ends[i-1], or at 0 for i = 0.
  std::vector<std::uint32_t> ends;
};

// The names of the new columns, in the header's language: Japanese where the
// header has any byte beyond ASCII.
struct ColumnNames {
  bool japanese;
  TableEncoding encoding;

  std::string Of(ClassLabel label) const {
    return std::string(LabelText(label, japanese, encoding));
  }
};

ColumnNames NamesFor(const Table& table) {
  bool japanese = false;
  for (std::size_t column = 0; column < table.header.size(); ++column) {
    // Any byte with the high bit set, in UTF-8 or Shift_JIS, marks the header as Japanese.
    for (const char c : table.HeaderName(column)) japanese = japanese || (c & 0x80) != 0;
  }
  return {japanese, table.encoding};
}

// Appends a cell, quoted where it holds the separator, a quote or a line
// break.
void AppendCell(std::string& out, std::string_view cell, char separator) {
  // A plain loop: find_first_of would search the four bytes for every byte.
  const bool plain = std::none_of(cell.begin(), cell.end(), [separator](char c) {
    // Only these four bytes force quoting; a cell with none of them goes out as it came.
    return c == separator || c == '"' || c == '\r' || c == '\n';
  });
  if (plain) {
    out += cell;
    return;
  }
  out += '"';
  for (const char c : cell) {
    // A quote inside the cell is doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string SubjectName(const Table& table, const SubjectSummary& subject,
                        const ColumnNames& names) {
  // The total has no header column, so its name comes from the labels, in the table's encoding.
  if (subject.column == kTotalColumn) return names.Of(ClassLabel::kTotal);
  return std::string(table.HeaderName(subject.column));
}

// The result columns' names of a subject.
std::vector<std::string> ResultNames(const std::string& subject, const ColumnNames& names,
                                     const ClassOutputOptions& options) {
  const std::string gap = " ";
  std::vector<std::string> out = {
      subject + gap + names.Of(ClassLabel::kHensachi),
      subject + gap + names.Of(ClassLabel::kTopPercent),
      subject + gap + names.Of(ClassLabel::kRank),
  };
  // Japanese puts the count first, as in 40 then the kRankAmong word; English builds
  // "rank_among_40".
  if (options.people) {
    const std::string people = std::to_string(*options.people);
    out.push_back(
        subject + gap +
        (names.japanese ? people + names.Of(ClassLabel::kRankAmong) : "rank_among_" + people));
  }
  if (options.exact) out.push_back(subject + gap + names.Of(ClassLabel::kExactTail));
  return out;
}

void AppendResults(std::string& out, const ScoreResult& result, const ClassOutputOptions& options,
                   char separator) {
  NumberTextBuffer buffer;
  const auto cell = [&](std::string_view text) {
    out += separator;
    out += text;
  };
  // A score without a result still gets one empty cell per result column: 3, plus one each for
  // people and exact, matching ResultNames.
  if (!result.scored) {
    const int columns = 3 + (options.people ? 1 : 0) + (options.exact ? 1 : 0);
    out.append(static_cast<std::size_t>(columns), separator);
    return;
  }
  // Each cell starts with the separator because it follows the subject's own cell.
  cell(AnswerText(result.hensachi, buffer));
  cell(AnswerText(result.top_percent, buffer));
  cell(std::to_string(result.rank));
  if (options.people) cell(std::to_string(RankAmong(result.top_percent, *options.people)));
  if (options.exact) cell(AnswerText(ExactTopPercent(result.hensachi), buffer));
}

// The table with the results in the table's encoding (UTF-8 for UTF-16),
// handed to write in blocks that each end at a row's end.
void WriteCells(const Table& table, const ClassAnalysis& analysis,
                const ClassOutputOptions& options,
                const std::function<void(std::string_view)>& write);

// UTF-8 text in UTF-16, the byte-order mark first where asked.
std::string InUtf16(Utf16 order, std::string_view utf8, bool mark) {
  // The mark is put on only when asked, which WriteClassTable does for the first block alone.
  std::string out(mark ? (order == Utf16::kLittleEndian ? kUtf16LeMark : kUtf16BeMark) : "");
  return out + Utf8ToUtf16(utf8, order);
}

}  // namespace

std::string ClassTableText(const Table& table, const ClassAnalysis& analysis,
                           const ClassOutputOptions& options) {
  std::string text;
  WriteClassTable(table, analysis, options, [&](std::string_view block) { text += block; });
  return text;
}

void WriteClassTable(const Table& table, const ClassAnalysis& analysis,
                     const ClassOutputOptions& options,
                     const std::function<void(std::string_view)>& write) {
  // Tables that are not UTF-16 pass their blocks straight through.
  if (!table.utf16) return WriteCells(table, analysis, options, write);
  // A UTF-16 table goes back as UTF-16, its byte-order mark first; each
  // block ends at a row's end, so at a character's.
  bool first_block = true;
  // Each block ends at a row's end, so it converts whole characters on its own.
  WriteCells(table, analysis, options, [&](std::string_view block) {
    write(InUtf16(*table.utf16, block, first_block));
    first_block = false;
  });
}

std::string ClassWorkbook(const Table& table, const ClassAnalysis& analysis,
                          const ClassOutputOptions& options, const std::string& sheet_name) {
  WorkbookWriter book(sheet_name);
  // The table's text read back a row at a time, as it is made.
  constexpr std::size_t kUnbounded = SIZE_MAX;
  // Reads the UTF-8 blocks back with no size limits, since this text was made here.
  TableParser parser(table.separator, TableEncoding::kUtf8, {kUnbounded, kUnbounded});
  std::vector<std::string> cells;
  std::vector<std::string_view> row;
  // Pulls events until the parser wants more input or is done, handing each finished row to the
  // book.
  const auto drain = [&] {
    for (;;) {
      const TableParser::Event event = parser.Next();
      if (event.kind == TableParser::Event::Kind::kCell) {
        cells.emplace_back(event.text);
      } else if (event.kind == TableParser::Event::Kind::kRowEnd) {
        // The views are made only once the row is complete, because emplace_back can move the
        // strings they point at.
        row.assign(cells.begin(), cells.end());
        book.Row(row);
        cells.clear();
      } else {
        return;  // more input wanted, or the end
      }
    }
  };
  // Only the caller's request is turned off; a mark the input table had still comes through and is
  // removed below.
  ClassOutputOptions plain = options;
  plain.byte_order_mark = false;
  bool first_block = true;
  std::string utf8;
  WriteCells(table, analysis, plain, [&](std::string_view block) {
    // The workbook takes UTF-8, so Shift_JIS blocks are converted first.
    utf8 = table.encoding == TableEncoding::kShiftJis ? ShiftJisToUtf8(block) : std::string(block);
    if (first_block && std::string_view(utf8).starts_with(kByteOrderMark)) {
      utf8.erase(0, kByteOrderMark.size());
    }
    first_block = false;
    parser.Feed(utf8);
    drain();
  });
  // Finish lets the parser give up the last row when the text does not end with a line end.
  parser.Finish();
  drain();
  return book.Finish();
}

namespace {

void WriteCells(const Table& table, const ClassAnalysis& analysis,
                const ClassOutputOptions& options,
                const std::function<void(std::string_view)>& write) {
  const ColumnNames names = NamesFor(table);
  const char separator = table.separator;
  const std::string_view line_end = table.line_end;
  const std::size_t columns = table.header.size();
  // Which subject, if any, each column is.
  std::vector<std::size_t> subject_of(columns, SIZE_MAX);
  std::size_t total = SIZE_MAX;
  for (std::size_t s = 0; s < analysis.subjects.size(); ++s) {
    const std::size_t column = analysis.subjects[s].column;
    if (column == kTotalColumn) {
      total = s;
    } else {
      subject_of[column] = s;
    }
  }

  std::string out;
  out.reserve(2 * kBlockBytes);
  // A mark is written only for UTF-8 tables, when the input had one or one is asked for.
  if (table.encoding == TableEncoding::kUtf8 &&
      (table.byte_order_mark || options.byte_order_mark)) {
    out += kByteOrderMark;
  }
  // Rows above the header (a title) as they came.
  for (const Table::AboveRow& above : table.above) {
    for (std::size_t k = 0; k < above.cells.size(); ++k) {
      if (k > 0) out += separator;
      AppendCell(out, table.Text(above.cells[k]), separator);
    }
    out += line_end;
  }
  const auto header_cells = [&](std::size_t s) {
    for (const std::string& name :
         ResultNames(SubjectName(table, analysis.subjects[s], names), names, options)) {
      out += separator;
      AppendCell(out, name, separator);
    }
  };
  // Each header name is followed directly by that subject's result names, so results sit beside
  // their scores.
  for (std::size_t column = 0; column < columns; ++column) {
    if (column > 0) out += separator;
    AppendCell(out, table.HeaderName(column), separator);
    if (subject_of[column] != SIZE_MAX) header_cells(subject_of[column]);
  }
  // The total, if there is one, goes after every input column: its name, then its result names.
  if (total != SIZE_MAX) {
    out += separator;
    AppendCell(out, SubjectName(table, analysis.subjects[total], names), separator);
    header_cells(total);
  }
  out += line_end;

  // The result cells of each distinct score, written once where scores
  // repeat (as a class's whole-number scores do), so that a row copies them.
  std::vector<ResultCells> cached(analysis.subjects.size());
  for (std::size_t s = 0; s < analysis.subjects.size(); ++s) {
    // Subjects with too many distinct scores relative to rows are left uncached, and their rows'
    // results are computed each time.
    if (analysis.distinct[s].size() * kRepeats > table.rows.size()) continue;
    for (const ScoreResult& result : analysis.distinct[s]) {
      AppendResults(cached[s].text, result, options, separator);
      cached[s].ends.push_back(static_cast<std::uint32_t>(cached[s].text.size()));
    }
  }
  const auto results = [&](std::size_t s, std::size_t r) {
    // score_of holds one entry per row and subject, row by row: with 3 subjects, row 2's subject 1
    // is entry 7.
    const std::uint32_t index = analysis.score_of[r * analysis.subjects.size() + s];
    // Uncached subjects and missing scores go through AppendResults; the rest copy their bytes
    // from the cache.
    if (cached[s].ends.empty() || index == ClassAnalysis::kNoScore) {
      AppendResults(out, analysis.Result(s, r), options, separator);
    } else {
      const std::uint32_t start = index == 0 ? 0 : cached[s].ends[index - 1];
      out.append(cached[s].text, start, cached[s].ends[index] - start);
    }
  };
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    // Flushing before a row starts means every block handed out ends at a row's end.
    if (out.size() >= kBlockBytes) {
      write(out);
      out.clear();
    }
    const Table::Row& row = table.rows[r];
    for (std::size_t column = 0; column < columns; ++column) {
      if (column > 0) out += separator;
      AppendCell(out, table.At(row, column), separator);
      if (subject_of[column] != SIZE_MAX) results(subject_of[column], r);
    }
    if (total != SIZE_MAX) {
      // The total's own cell is the sum in its shortest text, blank when the row has no total.
      const ScoreResult result = analysis.Result(total, r);
      out += separator;
      if (result.present) out += ShortestText(result.score);
      results(total, r);
    }
    out += line_end;
  }
  // Hands out what is left, including the whole table when it never reached a block's size.
  write(out);
}

}  // namespace

std::string ClassSummaryText(const Table& table, const ClassAnalysis& analysis,
                             bool byte_order_mark) {
  const ColumnNames names = NamesFor(table);
  const char separator = table.separator;
  std::string out;
  if (table.encoding == TableEncoding::kUtf8 && (table.byte_order_mark || byte_order_mark)) {
    out += kByteOrderMark;
  }
  const std::string heads[] = {
      names.Of(ClassLabel::kSubject), names.Of(ClassLabel::kCount),
      names.Of(ClassLabel::kMean),    names.Of(ClassLabel::kSd),
      names.Of(ClassLabel::kLowest),  names.Of(ClassLabel::kHighest),
      names.Of(ClassLabel::kMedian),  names.Of(ClassLabel::kMissing),
  };
  for (std::size_t i = 0; i < std::size(heads); ++i) {
    if (i > 0) out += separator;
    out += heads[i];
  }
  out += table.line_end;
  for (const SubjectSummary& subject : analysis.subjects) {
    AppendCell(out, SubjectName(table, subject, names), separator);
    out += separator;
    out += std::to_string(subject.count);
    const auto number = [&](bool shown, double value) {
      out += separator;
      if (shown) out += ShortestText(value);
    };
    // A subject with no scores gets blank number cells but still shows its count and missing
    // cells.
    const bool any = subject.count > 0;
    number(any, subject.mean);
    // The standard deviation also needs has_sd, so a subject can show a mean without one.
    number(any && subject.has_sd, subject.sd);
    number(any, subject.lowest);
    number(any, subject.highest);
    number(any, subject.median);
    out += separator;
    out += std::to_string(subject.missing);
    out += table.line_end;
  }
  // UTF-16 output always starts with a byte-order mark, whatever was asked.
  return table.utf16 ? InUtf16(*table.utf16, out, true) : out;
}

std::vector<std::string> ResultColumnNames(const Table& table, const ClassAnalysis& analysis,
                                           std::size_t subject, const ClassOutputOptions& options) {
  // The names are always UTF-8; only the choice of language follows the table's header.
  const ColumnNames names{NamesFor(table).japanese, TableEncoding::kUtf8};
  return ResultNames(SubjectNameInUtf8(table, analysis.subjects[subject]), names, options);
}

std::string SubjectNameInUtf8(const Table& table, const SubjectSummary& subject) {
  // A real column's name is its header converted to UTF-8; only the total takes the label.
  if (subject.column != kTotalColumn) return HeaderInUtf8(table, subject.column);
  const ColumnNames names{NamesFor(table).japanese, TableEncoding::kUtf8};
  return names.Of(ClassLabel::kTotal);
}

}  // namespace deviation_rank
