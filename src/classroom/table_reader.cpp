#include "classroom/table_reader.h"

#include <algorithm>
#include <string>

#include "text/shift_jis.h"
#include "text/utf8.h"

namespace deviation_rank {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr TableParser::Limits kTableLimits{kMostCellBytes, kMostColumns};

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
  }
  return {};
}

// The separator: a tab where the header, read with tabs, has more than one
// cell, else a comma. Blank rows before it are passed over.
char SniffSeparator(std::string_view bytes) {
  constexpr std::size_t kUnbounded = SIZE_MAX;
  TableParser parser('\t', TableEncoding::kUtf8, {kUnbounded, kUnbounded});
  parser.Feed(bytes);
  parser.Finish();
  bool blank = true;
  for (;;) {
    const TableParser::Event event = parser.Next();
    switch (event.kind) {
      case TableParser::Event::Kind::kCell:
        if (event.cell > 0) return '\t';
        blank = blank && event.text.empty();
        break;
      case TableParser::Event::Kind::kRowEnd:
        if (!blank) return ',';
        break;
      default: return ',';  // the end, or a quote left open in a one-cell header
    }
  }
}

// The text of a header cell as places name it.
std::string NameOf(std::string_view cell, TableEncoding encoding) {
  return encoding == TableEncoding::kShiftJis ? ShiftJisToUtf8(cell) : std::string(cell);
}

}  // namespace

ETableError::ETableError(Reason reason, TablePlace place)
    : Exception("", 0), reason_(reason), place_(std::move(place)) {
  const bool character_tells = reason == Reason::kUnterminatedQuote ||
                               reason == Reason::kBadBytes || reason == Reason::kNulByte;
  if (!character_tells) place_.character = 0;
}

std::string ETableError::Describe(Language language) const {
  return PlaceText(place_, language) + ": " + ReasonText(reason_, language);
}

Table ReadTable(std::string_view bytes, const TableOptions& options) {
  using Kind = TableParser::Event::Kind;
  Table table;
  if (bytes.size() > kMostTableBytes) throw ETableError(ETableError::Reason::kTooLarge, {});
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
  const std::size_t readable_end = std::min(valid_end, bytes.find('\0'));
  const std::string_view readable = bytes.substr(0, readable_end);
  const auto unreadable =
      readable_end == valid_end ? ETableError::Reason::kBadBytes : ETableError::Reason::kNulByte;

  table.separator = options.separator ? *options.separator : SniffSeparator(readable);
  TableParser parser(table.separator, table.encoding, kTableLimits);
  parser.Feed(readable);
  if (readable_end == bytes.size()) parser.Finish();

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

  for (bool reading = true; reading;) {
    const TableParser::Event event = parser.NextInline();
    switch (event.kind) {
      case Kind::kCell: {
        row_blank = row_blank && event.text.empty();
        const auto start = static_cast<std::uint32_t>(table.text.size());
        table.text.append(event.text);
        if (!header_read) {
          table.header.push_back({start, static_cast<std::uint32_t>(event.text.size())});
        } else {
          if (event.cell == header_size && !extra_cell) extra_cell = parser.CellPlace();
          table.cell_ends.push_back(static_cast<std::uint32_t>(table.text.size()));
        }
        break;
      }
      case Kind::kRowEnd: {
        if (!line_end_known && !event.text.empty()) {
          table.line_end = event.text;
          line_end_known = true;
        }
        next_line = event.line + 1;
        if (!header_read) {
          if (row_blank) {
            table.header.clear();
            table.text.clear();
          } else {
            header_read = true;
            table.header_line = static_cast<std::uint32_t>(event.line);
            header_size = table.header.size();
            table.body_start = static_cast<std::uint32_t>(table.text.size());
            std::vector<std::string> names;
            for (const Table::Cell cell : table.header) {
              names.push_back(NameOf(table.Text(cell), table.encoding));
            }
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
        } else if (row_blank) {
          table.text.resize(row_text);
          table.cell_ends.resize(row_first_cell);
        } else {
          if (extra_cell) throw ETableError(ETableError::Reason::kTooManyCells, *extra_cell);
          table.rows.push_back({static_cast<std::uint32_t>(event.line),
                                static_cast<std::uint32_t>(row_first_cell), event.cell});
        }
        row_text = table.text.size();
        row_first_cell = table.cell_ends.size();
        row_blank = true;
        extra_cell.reset();
        break;
      }
      case Kind::kRefused: throw ETableError(parser.Refusal(), parser.RefusedPlace());
      case Kind::kNeedInput: throw ETableError(unreadable, parser.PlaceHere());
      case Kind::kEnd: reading = false; break;
    }
  }

  if (!header_read) throw ETableError(ETableError::Reason::kEmpty, {});
  // A header name used twice (blank names aside): sorted, the two stand
  // side by side; the later one is reported.
  std::vector<std::uint32_t> order(header_size);
  for (std::uint32_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return table.HeaderName(a) < table.HeaderName(b);
  });
  for (std::size_t k = 1; k < order.size(); ++k) {
    const std::string_view name = table.HeaderName(order[k]);
    if (!name.empty() && name == table.HeaderName(order[k - 1])) {
      const std::uint32_t later = std::max(order[k], order[k - 1]);
      throw ETableError(ETableError::Reason::kDuplicateHeader,
                        {.line = table.header_line,
                         .cell = later + 1,
                         .character = 0,
                         .name = NameOf(name, table.encoding)});
    }
  }
  if (table.rows.empty()) {
    throw ETableError(ETableError::Reason::kHeaderOnly,
                      {.line = next_line, .cell = 0, .character = 0, .name = {}});
  }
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
