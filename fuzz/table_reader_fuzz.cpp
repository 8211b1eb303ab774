// Fuzzes the class's table reader and everything after it with any bytes as
// a table. Properties:
// - the run ends, without a crash, in a table or in one ETableError whose
//   place lies inside the input;
// - a table's cells hold no more than twice the input's bytes and the joined
//   header's bound, no row more cells than the header;
// - the pull reader fed in small pieces yields the events, and places, it
//   yields for the input whole;
// - the analysis and the written table that follow end too, and the table
//   written reads back with every input cell where the writer put it;
// The first byte picks a separator and an encoding, or leaves them to be
// found, and the pieces' size.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "classroom/class_analysis.h"
#include "classroom/class_output.h"
#include "classroom/table_parser.h"
#include "classroom/table_reader.h"
#include "text/utf16.h"

using namespace deviation_rank;

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

// The events of the pull reader over bytes, fed in pieces of at most piece
// bytes (or whole, with 0), each with its place, as text.
std::vector<std::string> Events(std::string_view bytes, char separator, TableEncoding encoding,
                                std::size_t piece) {
  TableParser parser(separator, encoding, {.cell_bytes = kMostCellBytes, .columns = kMostColumns});
  std::vector<std::string> seen;
  std::size_t fed = 0;
  for (;;) {
    const TableParser::Event event = parser.Next();
    switch (event.kind) {
      case TableParser::Event::Kind::kNeedInput: {
        if (fed == bytes.size()) {
          parser.Finish();
          break;
        }
        const std::size_t size = piece == 0 ? bytes.size() : piece;
        parser.Feed(bytes.substr(fed, size));
        fed += bytes.substr(fed, size).size();
        break;
      }
      case TableParser::Event::Kind::kCell:
        seen.push_back(std::string(event.text) + "@" + std::to_string(event.offset) + " " +
                       PlaceText(parser.CellPlace(), Language::kEnglish));
        break;
      case TableParser::Event::Kind::kRowEnd:
        seen.push_back("row " + std::to_string(event.line) + std::string(event.text));
        break;
      case TableParser::Event::Kind::kRefused:
        seen.push_back("refused " + PlaceText(parser.RefusedPlace(), Language::kEnglish));
        return seen;
      case TableParser::Event::Kind::kEnd: return seen;
    }
  }
}

// The line the row with this index (from 0) of a written table begins on.
std::uint32_t LineOfRow(std::string_view text, const Table& table, std::size_t index) {
  std::string utf8;
  if (table.utf16) {
    utf8 = Utf16ToUtf8(text.substr(kUtf16LeMark.size()), *table.utf16).text;
    text = utf8;
  }
  TableParser parser(table.separator, table.encoding, {SIZE_MAX, SIZE_MAX});
  parser.Feed(text);
  parser.Finish();
  for (;;) {
    const TableParser::Event event = parser.Next();
    if (event.kind == TableParser::Event::Kind::kRowEnd && index-- == 0) {
      return static_cast<std::uint32_t>(event.line);
    }
    if (event.kind != TableParser::Event::Kind::kCell &&
        event.kind != TableParser::Event::Kind::kRowEnd) {
      return 1;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  TableOptions options;
  if (data[0] & 1) options.separator = (data[0] & 2) ? '\t' : ',';
  if (data[0] & 4)
    options.encoding = (data[0] & 8) ? TableEncoding::kShiftJis : TableEncoding::kUtf8;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  const char separator = options.separator.value_or(',');
  const TableEncoding encoding = options.encoding.value_or(TableEncoding::kShiftJis);
  const std::size_t piece = (data[0] >> 5) + 1;  // 1 to 8 bytes
  Check(Events(bytes, separator, encoding, piece) == Events(bytes, separator, encoding, 0));

  Table table;
  try {
    table = ReadTable(bytes, options);
  } catch (const ETableError& error) {
    std::int64_t lines = 1;
    for (const char c : bytes) lines += c == '\n' || c == '\r';
    const TablePlace& place = error.place();
    Check(place.line >= 1 && place.line <= lines + 1);
    Check(place.cell >= 0 && place.cell <= static_cast<std::int64_t>(kMostColumns) + 1);
    Check(place.character >= 0 && place.character <= static_cast<std::int64_t>(bytes.size()) + 1);
    return 0;
  }
  // Cells keep their bytes; UTF-16 grows by half at most in UTF-8, and a
  // header's rows joined add their names, bounded.
  Check(table.text.size() <= 2 * bytes.size() + kMostJoinedHeaderBytes);
  Check(!table.header.empty() && !table.rows.empty());
  for (const Table::Row& row : table.rows) Check(row.cell_count <= table.header.size());
  const ClassAnalysis analysis = AnalyseClass(
      table,
      ClassOptions{.divisor = Divisor::kPopulation, .subjects = {}, .total = (data[0] & 16) != 0});
  const std::string text = ClassTableText(table, analysis, ClassOutputOptions{});
  Check(text.ends_with(table.utf16 ? Utf8ToUtf16(table.line_end, *table.utf16)
                                   : std::string(table.line_end)));
  Check(!ClassSummaryText(table, analysis).empty());

  // The round trip: each input cell, read back from the written table, in
  // its column after the result columns of the subjects before it.
  std::vector<std::size_t> written_column(table.header.size());
  std::vector<bool> subject(table.header.size());
  for (const SubjectSummary& s : analysis.subjects) {
    if (s.column != kTotalColumn) subject[s.column] = true;
  }
  constexpr std::size_t kResultColumns = 3;  // 偏差値, answer and rank
  for (std::size_t c = 0, at = 0; c < table.header.size(); ++c) {
    written_column[c] = at;
    at += 1 + (subject[c] ? kResultColumns : 0);
  }
  // Read back with its header's line given, which the header found may
  // not be: the written header may name a column by a number.
  TableOptions again{.separator = table.separator, .encoding = table.encoding, .header = {}};
  if (table.utf16) again.encoding.reset();  // found again from its byte-order mark
  const std::uint32_t header_line = LineOfRow(text, table, table.above.size());
  again.header = HeaderLines{header_line, header_line};
  Table back;
  try {
    back = ReadTable(text, again);
  } catch (const ETableError& error) {
    // A result column's name may meet a header name, or pass a cell's bound.
    Check(error.reason() == ETableError::Reason::kDuplicateHeader ||
          error.reason() == ETableError::Reason::kCellTooLong);
    return 0;
  }
  Check(back.rows.size() == table.rows.size());
  for (std::size_t c = 0; c < table.header.size(); ++c) {
    Check(back.HeaderName(written_column[c]) == table.HeaderName(c));
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      Check(back.At(back.rows[r], written_column[c]) == table.At(table.rows[r], c));
    }
  }
  return 0;
}
