/*
 * Turns a table's bytes into a Table. It takes off a UTF-16 or UTF-8 byte-order mark, chooses the
 * encoding and cuts the input where it stops being readable, then finds the separator and the
 * header lines and walks the readable bytes once with a TableParser. Each cell event appends the
 * cell's text to table.text. Each row end either drops the row as blank or files it above the
 * header, in the header or among the body rows. After the walk, checks for a missing or lone
 * header, repeated header names and too sparse rows raise ETableError, whose Describe joins the
 * place's text to the reason's.
 */
#include "classroom/table_reader.h"

#include <algorithm>
#include <string>

#include "text/shift_jis.h"
#include "text/utf16.h"
#include "text/utf8.h"

namespace deviation_rank {

namespace {

// The UTF-8 byte-order mark, taken off the front and remembered in table.byte_order_mark so it can
// be written back.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The bounds of the main parse; the separator's sniff uses none.
constexpr TableParser::Limits kTableLimits{kMostCellBytes, kMostColumns};

// One message a refusal; the limits are shown from their constants, e.g. kMostCellBytes 65536
// gives "64 KiB まで" in Japanese and "65536 bytes" in English.
std::string ReasonText(TableRefusal reason, Language language) {
  const bool ja = language == Language::kJapanese;
  switch (reason) {
    case TableRefusal::kEmpty: return ja ? "データがありません" : "the input holds no line";
    case TableRefusal::kHeaderOnly:
      return ja ? "見出しの行だけで、生徒の行がありません" : "the input holds a header and no row";
    case TableRefusal::kUnterminatedQuote:
      return ja ? "引用符（\"）が閉じていません" : "a quoted cell is not closed";
    case TableRefusal::kTooManyCells:
      return ja ? "見出しより多くのセルがあります" : "the row has more cells than the header";
    case TableRefusal::kBadBytes:
      return ja ? "UTF-8 でも Shift-JIS でもない文字があります"
                : "bytes that are neither UTF-8 nor Shift-JIS";
    case TableRefusal::kNulByte: return ja ? "NUL 文字があります" : "a NUL byte";
    case TableRefusal::kCellTooLong:
      return ja ? "セルが長すぎます（" + std::to_string(kMostCellBytes / 1024) + " KiB まで）"
                : "a cell longer than " + std::to_string(kMostCellBytes) + " bytes";
    case TableRefusal::kTooManyColumns:
      return ja ? "列が多すぎます（" + std::to_string(kMostColumns) + " 列まで）"
                : "more than " + std::to_string(kMostColumns) + " cells in a row";
    case TableRefusal::kTooLarge:
      return ja ? "大きすぎます（" + std::to_string(kMostTableBytes >> 30) + " GiB まで）"
                : "an input larger than " + std::to_string(kMostTableBytes) + " bytes";
    case TableRefusal::kDuplicateHeader:
      return ja ? "同じ見出しが 2 つあります" : "a header name used twice";
    case TableRefusal::kTooSparse:
      return ja ? "空のセルが多すぎます"
                : "rows so much shorter than the header that their missing cells outnumber "
                  "the input's bytes " +
                      std::to_string(kMostCellsPerByte) + " times";
    case TableRefusal::kNoHeader:
      return ja ? "点数の行の上に、列の名前を書いた見出しの行がありません（--header-row "
                  "で見出しの行を指定できます）"
                : "a row of scores with no header row naming the columns above it (--header-row "
                  "names the header's line)";
    case TableRefusal::kWorkbook: return ja ? "ブックを読めません" : "a workbook refused";
    case TableRefusal::kHeaderTooLong:
      return ja ? "見出しの行をつなげた名前が長すぎます（" +
                      std::to_string(kMostJoinedHeaderBytes >> 20) + " MiB まで）"
                : "a header whose rows joined make names longer than " +
                      std::to_string(kMostJoinedHeaderBytes) + " bytes in all";
    case TableRefusal::kBadUtf16:
      return ja ? "UTF-16 として読めない文字があります" : "a character that is not UTF-16";
    case TableRefusal::kNoHeaderLine:
      return ja ? "見出しとして指定された行がありません" : "no row begins on the header's line";
  }
  // Reached only for a value outside the listed reasons.
  return {};
}

// The separator: a tab where the first row of more than one cell, read with
// tabs, has one; else a comma. Blank rows and rows of one cell without a
// comma (a title) are passed over.
char SniffSeparator(std::string_view bytes) {
  constexpr std::size_t kUnbounded = SIZE_MAX;
  // No cell or column bound here, so the sniff never stops on a size; the main parse applies them.
  TableParser parser('\t', TableEncoding::kUtf8, {kUnbounded, kUnbounded});
  parser.Feed(bytes);
  // Finish lets the last row end at the input's end instead of waiting for more.
  parser.Finish();
  bool comma = false;
  for (;;) {
    const TableParser::Event event = parser.Next();
    switch (event.kind) {
      case TableParser::Event::Kind::kCell:
        // A second cell read with tabs means a tab split the row: "name\tmath" gives cell 1 and so
        // a tab.
        if (event.cell > 0) return '\t';
        // Only the row's first cell gets here, since a second one returns, so this is reset for
        // each row.
        comma = event.text.find(',') != std::string_view::npos;
        break;
      case TableParser::Event::Kind::kRowEnd:
        if (comma) return ',';
        break;
      default: return ',';  // the end, or a quote left open in a one-cell row
    }
  }
}

// The text of a header cell as places name it.
std::string NameOf(std::string_view cell, TableEncoding encoding) {
  // Shift-JIS names are converted for places and messages; the table's own text keeps the input's
  // bytes.
  return encoding == TableEncoding::kShiftJis ? ShiftJisToUtf8(cell) : std::string(cell);
}

// The header's cells: one row's as they are, or the names of several rows
// joined, added to the table's text.
std::vector<Table::Cell> JoinedHeader(Table& table,
                                      const std::vector<std::vector<Table::Cell>>& rows) {
  // One row: its cells already point into table.text and serve as they are.
  if (rows.size() == 1) return rows.front();
  std::vector<std::vector<std::string_view>> texts;
  for (const auto& row : rows) {
    texts.emplace_back();
    for (const Table::Cell cell : row) texts.back().push_back(table.Text(cell));
  }
  std::vector<Table::Cell> header;
  const std::vector<std::string> names = JoinHeaderNames(texts);
  // Checked before anything is appended, so the joined names add at most kMostJoinedHeaderBytes to
  // table.text.
  std::size_t bytes = 0;
  for (const std::string& name : names) bytes += name.size();
  if (bytes > kMostJoinedHeaderBytes) {
    throw ETableError(TableRefusal::kHeaderTooLong,
                      {.line = table.header_first_line, .cell = 0, .character = 0, .name = {}});
  }
  // The joined names follow the header rows' own text, and the new cells point at them.
  for (const std::string& name : names) {
    header.push_back(
        {static_cast<std::uint32_t>(table.text.size()), static_cast<std::uint32_t>(name.size())});
    table.text += name;
  }
  return header;
}

}  // namespace

// The message is built by Describe, not held by Exception.
ETableError::ETableError(Reason reason, TablePlace place, std::int64_t also_cell)
    : Exception("", 0), reason_(reason), place_(std::move(place)), also_cell_(also_cell) {
  // Only for these four reasons does a character position say more than the cell; for the rest it
  // is zeroed, so PlaceText leaves it out.
  const bool character_tells = reason == Reason::kUnterminatedQuote ||
                               reason == Reason::kBadBytes || reason == Reason::kNulByte ||
                               reason == Reason::kBadUtf16;
  if (!character_tells) place_.character = 0;
}

std::string ETableError::Describe(Language language) const {
  std::string text = PlaceText(place_, language) + ": " + ReasonText(reason_, language);
  // also_cell_ 2 adds ", also in cell B".
  if (also_cell_ > 0) {
    text += language == Language::kJapanese ? "（" + CellLetters(also_cell_) + " 列にも）"
                                            : ", also in cell " + CellLetters(also_cell_);
  }
  return text;
}

Table ReadTable(std::string_view bytes, const TableOptions& options) {
  using Kind = TableParser::Event::Kind;
  Table table;
  if (bytes.size() > kMostTableBytes) throw ETableError(ETableError::Reason::kTooLarge, {});
  // UTF-16 (a spreadsheet's "Unicode text") is read as UTF-8 as far as it
  // reads, and written back as UTF-16.
  std::string transcoded;
  bool utf16_cut = false;
  // A UTF-16 mark counts only when no encoding is given; bytes is pointed at the UTF-8
  // transcoding, which lives until the function returns.
  if (const std::optional<Utf16> order = Utf16Order(bytes); order && !options.encoding) {
    table.utf16 = order;
    // Both UTF-16 marks are two bytes, so the little-endian mark's size serves for either order.
    Utf16Reading reading = Utf16ToUtf8(bytes.substr(kUtf16LeMark.size()), *order);
    // Cut where the transcoder stopped short: 12 bytes with 6 read after the mark gives 8 against
    // 12, so it was cut.
    utf16_cut = reading.read + kUtf16LeMark.size() != bytes.size();
    transcoded = std::move(reading.text);
    bytes = transcoded;
  }
  // A given Shift-JIS keeps these bytes as data.
  if (bytes.starts_with(kByteOrderMark) &&
      options.encoding.value_or(TableEncoding::kUtf8) == TableEncoding::kUtf8) {
    table.byte_order_mark = true;
    bytes.remove_prefix(kByteOrderMark.size());
  }

  // The encoding, and where the bytes stop being readable: where the given
  // encoding stops reading, or where neither does, or at a NUL. The reader
  // is fed the readable bytes, so that what it meets first is refused first.
  const std::size_t utf8_end = FirstInvalidUtf8(bytes);
  if (options.encoding) {
    table.encoding = *options.encoding;
  } else if (utf8_end == bytes.size() || table.byte_order_mark) {
    table.encoding = TableEncoding::kUtf8;
  } else {
    table.encoding = TableEncoding::kShiftJis;
  }
  const std::size_t valid_end =
      table.encoding == TableEncoding::kUtf8 ? utf8_end : FirstInvalidShiftJis(bytes);
  // find gives npos when there is no NUL, so the min keeps valid_end; with valid_end 100 and a NUL
  // at 40, the input is readable up to 40 and the reason is kNulByte.
  const std::size_t readable_end = std::min(valid_end, bytes.find('\0'));
  const std::string_view readable = bytes.substr(0, readable_end);
  // The refusal for where readable bytes run out: a NUL that came first, else a cut UTF-16 text
  // whose transcoding was all readable, else a bad byte.
  const auto unreadable = readable_end != valid_end ? ETableError::Reason::kNulByte
                          : utf16_cut && readable_end == bytes.size()
                              ? ETableError::Reason::kBadUtf16
                              : ETableError::Reason::kBadBytes;
  // Without Finish, the parser asks for more input at readable's end, after whatever the readable
  // bytes themselves are refused for.
  const bool all_readable = readable_end == bytes.size() && !utf16_cut;

  table.separator = options.separator ? *options.separator : SniffSeparator(readable);
  const HeaderLines header_lines =
      options.header ? *options.header : FindHeader(readable, table.separator, table.encoding);
  table.header_found = !options.header;
  TableParser parser(table.separator, table.encoding, kTableLimits);
  parser.Feed(readable);
  if (all_readable) parser.Finish();

  // A guess at the size; joined header names can take text past it.
  table.text.reserve(bytes.size());
  bool line_end_known = false;
  bool header_read = false;
  std::int64_t next_line = 1;  // the line after the last row
  // The row under way: where its cells begin, whether all are empty, and
  // the place of a cell past the header's.
  std::size_t row_text = 0;
  std::size_t row_first_cell = 0;
  bool row_blank = true;
  std::optional<TablePlace> extra_cell;
  std::size_t header_size = 0;
  // Until the header is read: the cells of the row under way, and the
  // header's rows so far.
  std::vector<Table::Cell> cells;
  std::vector<std::vector<Table::Cell>> header_rows;

  for (bool reading = true; reading;) {
    const TableParser::Event event = parser.NextInline();
    switch (event.kind) {
      case Kind::kCell: {
        // Stays true only while every cell so far is empty.
        row_blank = row_blank && event.text.empty();
        const auto start = static_cast<std::uint32_t>(table.text.size());
        table.text.append(event.text);
        if (!header_read) {
          // Before the header, cells keep start and size for the header and the rows above it;
          // after it, only an end is kept.
          cells.push_back({start, static_cast<std::uint32_t>(event.text.size())});
        } else {
          // The first cell past the header's, remembered once; it is refused only at the row's
          // end, so a row of empty cells past the header is still dropped as blank.
          if (event.cell == header_size && !extra_cell) extra_cell = parser.CellPlace();
          table.cell_ends.push_back(static_cast<std::uint32_t>(table.text.size()));
        }
        break;
      }
      case Kind::kRowEnd: {
        // An empty line end is passed over, and the first non-empty one is kept.
        if (!line_end_known && !event.text.empty()) {
          table.line_end = event.text;
          line_end_known = true;
        }
        next_line = event.line + 1;
        if (!header_read) {
          const auto line = static_cast<std::uint32_t>(event.line);
          // A blank row is undone in table.text and counts as neither a title nor a header row.
          if (row_blank) {
            table.text.resize(row_text);
          } else if (line < header_lines.first) {
            table.above.push_back({line, std::move(cells)});
          } else if (line > header_lines.last && header_rows.empty()) {
            throw ETableError(ETableError::Reason::kNoHeaderLine,
                              {.line = header_lines.last, .cell = 0, .character = 0, .name = {}});
          } else {
            if (header_rows.empty()) table.header_first_line = line;
            header_rows.push_back(std::move(cells));
            if (line >= header_lines.last) {
              header_read = true;
              table.header_line = line;
              // JoinedHeader may append names to table.text, so body_start is taken after it.
              table.header = JoinedHeader(table, header_rows);
              header_size = table.header.size();
              table.body_start = static_cast<std::uint32_t>(table.text.size());
              std::vector<std::string> names;
              for (const Table::Cell cell : table.header) {
                names.push_back(NameOf(table.Text(cell), table.encoding));
              }
              // The names let later refusals quote a column's header, as in "(数学)".
              parser.NameColumns(std::move(names));
              // Room for the rows at once: at most a row a line end left; a
              // cell takes a byte at least (its separator or line end), so no
              // more cells than bytes are left can come, whatever the header.
              const std::string_view rest = readable.substr(parser.Consumed());
              const std::size_t lines =
                  static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '\n') + 1);
              table.rows.reserve(lines);
              table.cell_ends.reserve(std::min(lines * header_size, rest.size() + 1));
            }
          }
          cells.clear();
        } else if (row_blank) {
          table.text.resize(row_text);
          table.cell_ends.resize(row_first_cell);
        } else {
          // Only a row that is not blank is refused for an extra cell.
          if (extra_cell) throw ETableError(ETableError::Reason::kTooManyCells, *extra_cell);
          // event.cell at the row's end is its cell count, at most header_size, since a row with
          // more was refused above.
          table.rows.push_back({static_cast<std::uint32_t>(event.line),
                                static_cast<std::uint32_t>(row_first_cell), event.cell});
        }
        row_text = table.text.size();
        row_first_cell = table.cell_ends.size();
        row_blank = true;
        extra_cell.reset();
        break;
      }
      // The parser's own refusal, with its reason and place.
      case Kind::kRefused: throw ETableError(parser.Refusal(), parser.RefusedPlace());
      // Only possible without Finish, that is where unreadable bytes or a cut UTF-16 text follow
      // the readable ones.
      case Kind::kNeedInput: throw ETableError(unreadable, parser.PlaceHere());
      case Kind::kEnd: reading = false; break;
    }
  }

  // The input ended inside a header of several rows, before its last line.
  if (!header_read && !header_rows.empty()) {
    throw ETableError(ETableError::Reason::kHeaderOnly,
                      {.line = next_line, .cell = 0, .character = 0, .name = {}});
  }
  // A given header whose line was never reached, with rows only above it.
  if (!header_read && options.header && !table.above.empty()) {
    throw ETableError(ETableError::Reason::kNoHeaderLine,
                      {.line = header_lines.first, .cell = 0, .character = 0, .name = {}});
  }
  // No row that is not blank.
  if (!header_read) throw ETableError(ETableError::Reason::kEmpty, {});
  // A header name used twice (blank names aside): sorted, the two stand
  // side by side; the later one is reported.
  std::vector<std::uint32_t> order(header_size);
  for (std::uint32_t k = 0; k < order.size(); ++k) order[k] = k;
  // Byte order on the stored names; the stable sort keeps equal names in column order. Names
  // {"名前","数学","英語","数学"} put columns 1 and 3 side by side: cell D is reported, also cell B.
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return table.HeaderName(a) < table.HeaderName(b);
  });
  for (std::size_t k = 1; k < order.size(); ++k) {
    const std::string_view name = table.HeaderName(order[k]);
    if (!name.empty() && name == table.HeaderName(order[k - 1])) {
      const std::uint32_t later = std::max(order[k], order[k - 1]);
      const std::uint32_t earlier = std::min(order[k], order[k - 1]);
      throw ETableError(ETableError::Reason::kDuplicateHeader,
                        {.line = table.header_line,
                         .cell = later + 1,
                         .character = 0,
                         .name = NameOf(name, table.encoding)},
                        earlier + 1);
    }
  }
  if (table.rows.empty()) {
    throw ETableError(ETableError::Reason::kHeaderOnly,
                      {.line = next_line, .cell = 0, .character = 0, .name = {}});
  }
  // E.g. 1000 bytes and a header of 4096: 10 rows give 40960 cells within 4 × 1000 + 65536 =
  // 69536, and 20 rows give 81920, which is refused.
  constexpr std::size_t kSmallTable = 1 << 16;  // cells any table may have, however short
  if (table.rows.size() * header_size > kMostCellsPerByte * bytes.size() + kSmallTable) {
    // Named at the first short row.
    const auto short_row =
        std::find_if(table.rows.begin(), table.rows.end(),
                     [&](const Table::Row& r) { return r.cell_count < header_size; });
    throw ETableError(ETableError::Reason::kTooSparse,
                      {.line = short_row->line, .cell = 0, .character = 0, .name = {}});
  }
  return table;
}

}  // namespace deviation_rank
