#include "classroom/table_reader.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The number of bytes of the character a valid Shift-JIS byte opens.
bool ShiftJisLead(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
bool ShiftJisTrail(unsigned char byte) {
  return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// Counts lines and columns (in characters) up to an offset, the way the
// reader walks the bytes: CR LF, LF and CR each end a line.
struct Position {
  std::int64_t line;
  std::int64_t column;
};
Position PositionOf(std::string_view bytes, std::size_t offset, TableEncoding encoding) {
  Position at{1, 1};
  for (std::size_t i = 0; i < offset && i < bytes.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (byte == '\r' || byte == '\n') {
      if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      ++at.line;
      at.column = 1;
    } else if (encoding == TableEncoding::kUtf8) {
      if ((byte & 0xC0) != 0x80) ++at.column;
    } else {
      if (ShiftJisLead(byte) && i + 1 < offset) ++i;
      ++at.column;
    }
  }
  return at;
}

// The offset where cell index of the row that begins at start begins.
std::size_t CellOffset(std::string_view bytes, std::size_t start, std::size_t index,
                       char separator) {
  std::size_t offset = start;
  bool quoted = false;
  for (std::size_t cells = 0; offset < bytes.size() && cells < index; ++offset) {
    if (bytes[offset] == '"') quoted = !quoted;
    if (!quoted && bytes[offset] == separator) ++cells;
  }
  return offset;
}

}  // namespace

std::string ETableError::Describe() const {
  std::string why;
  switch (reason_) {
    case Reason::kEmpty: why = "the input holds no line"; break;
    case Reason::kHeaderOnly: why = "the input holds a header and no row"; break;
    case Reason::kUnterminatedQuote: why = "a quoted cell is not closed"; break;
    case Reason::kTooManyCells: why = "the row has more cells than the header"; break;
    case Reason::kBadBytes: why = "bytes that are neither UTF-8 nor Shift-JIS"; break;
    case Reason::kNulByte: why = "a NUL byte"; break;
    case Reason::kCellTooLong:
      why = "a cell longer than " + std::to_string(kMostCellBytes) + " bytes";
      break;
    case Reason::kTooManyColumns:
      why = "more than " + std::to_string(kMostColumns) + " cells in a row";
      break;
    case Reason::kTooLarge:
      why = "an input larger than " + std::to_string(kMostTableBytes) + " bytes";
      break;
    case Reason::kDuplicateHeader: why = "a header name used twice"; break;
    case Reason::kTooSparse:
      why =
          "rows so much shorter than the header that their missing cells outnumber the "
          "input's bytes " +
          std::to_string(kMostCellsPerByte) + " times";
      break;
  }
  return "line " + std::to_string(line_) + ", column " + std::to_string(column_) + ": " + why;
}

std::size_t FirstInvalidUtf8(std::string_view bytes) {
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (i < size) {
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) {
      ++i;
      continue;
    }
    std::size_t length;
    std::uint32_t least;
    std::uint32_t code;
    if (byte >= 0xC2 && byte <= 0xDF) {
      length = 2, least = 0x80, code = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      length = 3, least = 0x800, code = byte & 0x0F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      length = 4, least = 0x10000, code = byte & 0x07;
    } else {
      return i;
    }
    if (i + length > size) return i;
    for (std::size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return i;
      code = (code << 6) | (next & 0x3F);
    }
    // No overlong form, no surrogate, nothing beyond U+10FFFF.
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return i;
    i += length;
  }
  return size;
}

std::size_t FirstInvalidShiftJis(std::string_view bytes) {
  const std::size_t size = bytes.size();
  for (std::size_t i = 0; i < size;) {
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (ShiftJisLead(byte)) {
      if (i + 1 >= size || !ShiftJisTrail(static_cast<unsigned char>(bytes[i + 1]))) return i;
      i += 2;
    } else if (byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF)) {
      ++i;  // ASCII, or a half-width katakana
    } else {
      return i;
    }
  }
  return size;
}

Table ReadTable(std::string_view bytes, const TableOptions& options) {
  Table table;
  if (bytes.size() > kMostTableBytes) throw ETableError(ETableError::Reason::kTooLarge, 1, 1);
  if (bytes.starts_with(kByteOrderMark) &&
      options.encoding.value_or(TableEncoding::kUtf8) == TableEncoding::kUtf8) {
    table.byte_order_mark = true;
    bytes.remove_prefix(kByteOrderMark.size());
  }

  // The encoding, and the bytes refused: where the given encoding stops
  // reading, or where neither does.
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
  if (valid_end != bytes.size()) {
    const Position at = PositionOf(bytes, valid_end, table.encoding);
    throw ETableError(ETableError::Reason::kBadBytes, at.line, at.column);
  }
  if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
    const Position at = PositionOf(bytes, nul, table.encoding);
    throw ETableError(ETableError::Reason::kNulByte, at.line, at.column);
  }

  // The separator: the first line's tab outside quotes, else a comma.
  if (options.separator) {
    table.separator = *options.separator;
  } else {
    bool quoted = false;
    table.separator = ',';
    for (const char c : bytes) {
      if (c == '"') quoted = !quoted;
      if (!quoted && (c == '\n' || c == '\r')) break;
      if (!quoted && c == '\t') {
        table.separator = '\t';
        break;
      }
    }
  }

  table.text.reserve(bytes.size());
  const char separator = table.separator;
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  std::int64_t line = 1;
  std::size_t row_start = 0;  // the offset the row begins at
  bool line_end_known = false;
  std::vector<Table::Cell> row;
  std::int64_t row_line = 1;
  std::size_t header_start = 0;

  const auto fail = [&](ETableError::Reason reason, std::size_t offset) {
    const Position at = PositionOf(bytes, offset, table.encoding);
    throw ETableError(reason, at.line, at.column);
  };
  const auto end_row = [&]() {
    const bool blank =
        std::all_of(row.begin(), row.end(), [](const Table::Cell& c) { return c.size == 0; });
    if (table.header.empty()) {
      if (!blank) {
        table.header = row;
        header_start = row_start;
        table.body_start = static_cast<std::uint32_t>(table.text.size());
        // Room for the rows at once: at most a row a line end left.
        const std::size_t lines = static_cast<std::size_t>(
            std::count(bytes.begin() + static_cast<std::ptrdiff_t>(i), bytes.end(), '\n') + 1);
        table.rows.reserve(lines);
        // A cell takes a byte at least (its separator or line end), so no
        // more cells than bytes are left can come, whatever the header.
        table.cell_ends.reserve(std::min(lines * row.size(), size - i + 1));
      }
    } else if (!blank) {
      if (row.size() > table.header.size()) {
        fail(ETableError::Reason::kTooManyCells,
             CellOffset(bytes, row_start, table.header.size(), separator));
      }
      table.rows.push_back({static_cast<std::uint32_t>(row_line),
                            static_cast<std::uint32_t>(table.cell_ends.size()),
                            static_cast<std::uint32_t>(row.size())});
      for (const Table::Cell& cell : row) table.cell_ends.push_back(cell.start + cell.size);
    }
    row.clear();
  };

  while (i < size || !row.empty()) {
    // One cell, from i.
    const std::size_t cell_offset = i;
    const std::uint32_t start = static_cast<std::uint32_t>(table.text.size());
    if (i < size && bytes[i] == '"') {
      ++i;
      for (;;) {
        if (i >= size) fail(ETableError::Reason::kUnterminatedQuote, cell_offset);
        const char c = bytes[i];
        if (c == '"') {
          if (i + 1 < size && bytes[i + 1] == '"') {
            table.text += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n') {
          table.text += "\r\n";
          i += 2;
          ++line;
          continue;
        }
        if (c == '\r' || c == '\n') ++line;
        table.text += c;
        ++i;
        if (table.text.size() - start > kMostCellBytes)
          fail(ETableError::Reason::kCellTooLong, cell_offset);
      }
    }
    // The unquoted cell, or what follows a quoted one, up to the separator or
    // the line's end: one plain scan for the three (find_first_of would
    // search them for every byte).
    std::size_t end = i;
    while (end < size && bytes[end] != separator && bytes[end] != '\n' && bytes[end] != '\r') ++end;
    table.text.append(bytes.substr(i, end - i));
    if (table.text.size() - start > kMostCellBytes)
      fail(ETableError::Reason::kCellTooLong, cell_offset);
    i = end;
    row.push_back({start, static_cast<std::uint32_t>(table.text.size() - start)});
    if (row.size() > kMostColumns) fail(ETableError::Reason::kTooManyColumns, cell_offset);

    if (i < size && bytes[i] == separator) {
      ++i;
      if (i == size)
        row.push_back({static_cast<std::uint32_t>(table.text.size()), 0});
      else
        continue;
    }
    // The end of a line, or of the input.
    if (i < size) {
      const bool crlf = bytes[i] == '\r' && i + 1 < size && bytes[i + 1] == '\n';
      if (!line_end_known) {
        table.line_end = crlf ? "\r\n" : bytes[i] == '\r' ? "\r" : "\n";
        line_end_known = true;
      }
      i += crlf ? 2 : 1;
    }
    end_row();
    ++line;
    row_start = i;
    row_line = line;
    if (i >= size) break;
  }

  if (table.header.empty()) throw ETableError(ETableError::Reason::kEmpty, 1, 1);
  // A header name used twice (blank names aside): sorted, the two stand
  // side by side; the later one is reported.
  std::vector<std::uint32_t> order(table.header.size());
  for (std::uint32_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return table.HeaderName(a) < table.HeaderName(b);
  });
  for (std::size_t k = 1; k < order.size(); ++k) {
    const std::string_view name = table.HeaderName(order[k]);
    if (!name.empty() && name == table.HeaderName(order[k - 1])) {
      fail(ETableError::Reason::kDuplicateHeader,
           CellOffset(bytes, header_start, order[k], separator));
    }
  }
  if (table.rows.empty()) throw ETableError(ETableError::Reason::kHeaderOnly, line, 1);
  constexpr std::size_t kSmallTable = 1 << 16;  // cells any table may have, however short
  if (table.rows.size() * table.header.size() > kMostCellsPerByte * size + kSmallTable) {
    // Named at the first short row.
    const auto short_row =
        std::find_if(table.rows.begin(), table.rows.end(),
                     [&](const Table::Row& r) { return r.cell_count < table.header.size(); });
    throw ETableError(ETableError::Reason::kTooSparse, short_row->line, 1);
  }
  return table;
}
