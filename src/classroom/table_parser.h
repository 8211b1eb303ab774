// The pull reader beneath ReadTable: a state machine over CSV or
// tab-separated bytes that yields one event at a time, a cell or the end of
// a row, each with its byte offset, its line and its index in the row, and
// asks for more input where a piece ends. It is the shape of the streaming
// CSV readers (a field, a record's end, or "need more"), so that a file or a
// workbook's sheet can be read in pieces, and so that the separator's
// sniffing, the reading and the naming of a refusal's place all walk the
// bytes one way.
//
//   TableParser parser(',', TableEncoding::kUtf8, {.cell_bytes = 100, .columns = 10});
//   parser.Feed("a,\"b\"\"c\"\n1,");
//   parser.Next().text == "a"  (a cell: line 1, cell 0, offset 0)
//   parser.Next().text == "b\"c"  (quotes taken off)
//   parser.Next().text == "\n"  (the row's end, and its line end)
//   parser.Next().offset == 9u  (the cell "1", on line 2)
//   parser.Next().kind == TableParser::Event::Kind::kNeedInput  (a cell may follow)
//   parser.Finish();
//   parser.Next().text == ""  (a separator at the end: an empty cell)
//   parser.Next().kind == TableParser::Event::Kind::kRowEnd  (the row ends with the input)
//   parser.Next().kind == TableParser::Event::Kind::kEnd
//
// The rules: a cell that begins with a quote is quoted, and holds
// separators, line breaks and doubled quotes; what follows its closing quote
// up to the separator is kept as it is. A quote anywhere else is a character
// like any other. Lines end in CR LF, LF or CR, inside a quoted cell too.
// Both encodings' structural bytes (quote, comma, tab, CR, LF) are below
// 0x40, which no Shift-JIS character's second byte is, so the bytes are
// walked alike in both; the encoding only counts characters for a place.
//
// What it refuses is an event too (kRefused; the reason and the place are
// the parser's to ask), after which it yields nothing else; the caller
// decides what to raise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "classroom/table_place.h"
#include "text/encoding.h"

namespace deviation_rank {

// A table is in one of the encodings of the program's texts.
using TableEncoding = TextEncoding;

// Why a table's input was refused.
enum class TableRefusal {
  kEmpty,              // no line at all
  kHeaderOnly,         // a header and no row
  kUnterminatedQuote,  // a quoted cell runs to the end of the input
  kTooManyCells,       // a row has more cells than the header
  kBadBytes,           // neither UTF-8 nor Shift-JIS (or not the encoding given)
  kNulByte,            // a byte 0
  kCellTooLong,        // over kMostCellBytes
  kTooManyColumns,     // over kMostColumns
  kTooLarge,           // over kMostTableBytes
  kDuplicateHeader,    // a header name used twice
  kTooSparse,          // rows so much shorter than the header that the cells
                       // missing at their ends outnumber the input's bytes
  kNoHeader,           // rows of scores with no row naming the columns above them
  kNoHeaderLine,       // no row begins on the header's line that was given
  kBadUtf16,           // after a UTF-16 byte-order mark, a surrogate alone or a byte left over
  kWorkbook,           // a workbook refused (EWorkbookError says why; for the interface)
  kHeaderTooLong,      // a header's rows joined into more than kMostJoinedHeaderBytes
};

class TableParser {
 public:
  struct Limits {
    std::size_t cell_bytes;  // a cell's text at most
    std::size_t columns;     // cells a row at most
  };

  // An event holds nothing to free and nothing that its kind does not use,
  // as it comes once a cell.
  struct Event {
    enum class Kind : std::uint8_t { kCell, kRowEnd, kNeedInput, kEnd, kRefused };
    Kind kind;
    std::uint32_t cell;     // kCell: from 0 in its row; kRowEnd: the row's cells
    std::int64_t line;      // kCell: its first line; kRowEnd: the row's first line
    std::uint64_t offset;   // kCell: where it begins in the whole input
    std::string_view text;  // kCell: quotes taken off, valid until the next call;
                            // kRowEnd: the line end, "\r\n", "\n", "\r", or "" at
                            // the input's end
  };

  TableParser(char separator, TableEncoding encoding, Limits limits);

  // The next bytes of the input. The parser reads them in place: they must
  // outlive the events up to the next kNeedInput.
  void Feed(std::string_view piece);
  // Says that no more bytes come.
  void Finish();
  // The next event; kNeedInput where the fed bytes are used up before
  // Finish, kEnd (and kEnd again) once everything is read.
  Event Next();
  // The same, for the common case inline: a cell that begins after a
  // separator or at a row's start, holds no quote at its start, and ends
  // inside the piece; else Next().
  Event NextInline();

  // Header names, in UTF-8, that the places of this line and later ones carry.
  void NameColumns(std::vector<std::string> names);
  // Why and where the input was refused, after kRefused.
  TableRefusal Refusal() const { return refusal_; }
  const TablePlace& RefusedPlace() const { return refused_place_; }
  // The place of the last kCell's first byte, its character counted.
  TablePlace CellPlace() const;
  // The place just after the bytes fed so far, where the next byte would
  // stand; meant after kNeedInput.
  TablePlace PlaceHere() const;
  // Bytes consumed so far, from the input's start.
  std::uint64_t Consumed() const { return piece_start_ + pos_; }

 private:
  enum class State {
    kCellStart,   // before a cell's first byte
    kUnquoted,    // inside an unquoted cell that a piece's end cut
    kQuoted,      // inside a quoted cell
    kQuoteSeen,   // a quote inside a quoted cell, at a piece's end
    kAfterQuote,  // after a quoted cell's closing quote
    kCellEnd,     // a cell given; at its separator or line end
    kCrSeen,      // a CR at a piece's end: CR LF or CR alone?
    kDone,        // kEnd or kRefused given
  };

  Event CellEvent(std::string_view text);
  // Where the unquoted run from from ends: the separator, a line's end, or
  // the piece's.
  std::size_t RunEnd(std::size_t from) const {
    const char* const bytes = piece_.data();
    const std::size_t size = piece_.size();
    const char separator = separator_;
    while (from < size && bytes[from] != separator && bytes[from] != '\n' && bytes[from] != '\r') {
      ++from;
    }
    return from;
  }
  Event RowEnd(std::string_view line_end);
  Event Refuse(TableRefusal refusal, TablePlace place);
  void BeginCell();
  void NewLine(std::size_t next_line_start);
  // Characters of the current line from its start to an offset of the
  // current piece.
  std::int64_t CharactersTo(std::uint64_t offset) const;
  void FixCellCharacter();
  TablePlace Place(std::int64_t line, std::int64_t cell, std::int64_t character) const;

  char separator_;
  TableEncoding encoding_;
  Limits limits_;
  std::vector<std::string> names_;
  std::int64_t named_from_line_ = 0;  // names_ apply from this line on; 0: none

  std::string_view piece_;
  std::uint64_t piece_start_ = 0;  // the piece's offset in the whole input
  std::size_t pos_ = 0;            // in the piece
  bool finished_ = false;
  State state_ = State::kCellStart;
  std::string scratch_;  // a quoted cell's text, or a cell a piece's end cut

  std::int64_t line_ = 1;
  std::uint64_t line_start_ = 0;         // where the current line begins
  std::int64_t carried_characters_ = 0;  // of the current line, in earlier pieces
  bool carried_in_character_ = false;    // an earlier piece ended inside a character
  bool cr_in_quote_ = false;             // the last byte of a quoted cell was a CR
  std::uint32_t cell_index_ = 0;         // of the cell under way, or the next one
  std::int64_t row_line_ = 1;
  std::uint64_t cell_offset_ = 0;
  std::int64_t cell_line_ = 1;
  std::int64_t cell_character_ = 0;  // 0: not counted yet
  TableRefusal refusal_{};
  TablePlace refused_place_;
};

inline TableParser::Event TableParser::NextInline() {
  const std::size_t size = piece_.size();
  std::size_t pos = pos_;
  std::uint32_t cell = cell_index_;
  if (state_ == State::kCellEnd) {
    if (pos == size || piece_[pos] != separator_) return Next();
    ++pos;
    ++cell;
  } else if (state_ != State::kCellStart) {
    return Next();
  }
  if (pos == size || piece_[pos] == '"' || cell >= limits_.columns) return Next();
  const std::size_t end = RunEnd(pos);
  if (end == size || end - pos > limits_.cell_bytes) return Next();
  cell_index_ = cell;
  cell_offset_ = piece_start_ + pos;
  cell_line_ = line_;
  cell_character_ = 0;
  pos_ = end;
  state_ = State::kCellEnd;
  return {Event::Kind::kCell, cell, line_, cell_offset_, piece_.substr(pos, end - pos)};
}

}  // namespace deviation_rank
