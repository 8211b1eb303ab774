/*
 * Walks CSV or tab-separated bytes as a pull state machine: Feed hands over a piece, and Next
 * turns it into cell and row-end events, asking for more input where the piece runs out. Cells
 * that end inside the piece are returned as views into it, while a cell cut by a piece's end or
 * holding quotes is gathered in scratch_. Besides the bytes, the parser tracks each line's start
 * and the characters of the current line already passed in earlier pieces. This lets a refusal's
 * place name a character column even after its piece has been replaced.
 */
#include "classroom/table_parser.h"

#include <algorithm>

#include "text/shift_jis.h"

namespace deviation_rank {

namespace {

// The characters that begin in bytes; *inside says whether the bytes begin
// inside a Shift-JIS character, and then whether they end inside one.
std::int64_t CountCharacters(std::string_view bytes, TableEncoding encoding, bool* inside) {
  std::int64_t count = 0;
  if (encoding == TableEncoding::kUtf8) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a three-byte character
    // adds 1.
    for (const char c : bytes) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
  }
  for (const char c : bytes) {
    // The byte after a lead byte is its second half and is not counted; *inside carries that half
    // across a piece's end.
    if (*inside) {
      *inside = false;
    } else {
      ++count;
      *inside = IsShiftJisLead(static_cast<unsigned char>(c));
    }
  }
  return count;
}

}  // namespace

TableParser::TableParser(char separator, TableEncoding encoding, Limits limits)
    : separator_(separator), encoding_(encoding), limits_(limits) {}

void TableParser::Feed(std::string_view piece) {
  // What a place needs of the piece that goes: the characters before the
  // cell under way, and those of the current line.
  const bool cell_under_way =
      state_ != State::kCellStart && state_ != State::kCrSeen && state_ != State::kDone;
  // The cell's start lies in the piece about to go, so its character is counted now, while
  // CharactersTo can still reach it.
  if (cell_under_way && cell_character_ == 0) FixCellCharacter();
  bool inside = carried_in_character_;
  // Counts the current line's characters in the outgoing piece, from the line's start or the
  // piece's start, whichever is later. If the line began in this piece, any earlier carried count
  // belongs to an older line and is dropped.
  const std::uint64_t from = std::max(line_start_, piece_start_);
  const std::int64_t before = line_start_ >= piece_start_ ? 0 : carried_characters_;
  if (line_start_ >= piece_start_) inside = false;
  carried_characters_ =
      before + CountCharacters(piece_.substr(static_cast<std::size_t>(from - piece_start_)),
                               encoding_, &inside);
  carried_in_character_ = inside;
  // The count above must read the old piece_ before it is replaced here.
  piece_start_ += piece_.size();
  piece_ = piece;
  pos_ = 0;
}

void TableParser::Finish() {
  finished_ = true;
}

void TableParser::NameColumns(std::vector<std::string> names) {
  names_ = std::move(names);
  named_from_line_ = line_;
}

std::int64_t TableParser::CharactersTo(std::uint64_t offset) const {
  bool inside = false;
  std::int64_t count = 0;
  std::uint64_t from = line_start_;
  // If the line began in an earlier piece, counting resumes from the carried count at this piece's
  // start. Example: line at 0, piece "ab", then piece "c,": CharactersTo(3) == 2 + 1.
  if (line_start_ < piece_start_) {
    inside = carried_in_character_;
    count = carried_characters_;
    from = piece_start_;
  }
  return count + CountCharacters(piece_.substr(static_cast<std::size_t>(from - piece_start_),
                                               static_cast<std::size_t>(offset - from)),
                                 encoding_, &inside);
}

void TableParser::FixCellCharacter() {
  // Characters are counted from 1, so a cell at the line's start is character 1.
  cell_character_ = CharactersTo(cell_offset_) + 1;
}

TablePlace TableParser::Place(std::int64_t line, std::int64_t cell, std::int64_t character) const {
  TablePlace place{.line = line, .cell = cell, .character = character, .name = {}};
  // A name is attached only once columns are named for this line and the 1-based cell falls within
  // the names.
  if (named_from_line_ > 0 && line >= named_from_line_ && cell >= 1 &&
      static_cast<std::size_t>(cell) <= names_.size()) {
    place.name = names_[static_cast<std::size_t>(cell - 1)];
  }
  return place;
}

TablePlace TableParser::CellPlace() const {
  const std::int64_t character =
      cell_character_ != 0 ? cell_character_ : CharactersTo(cell_offset_) + 1;
  return Place(cell_line_, cell_index_ + 1, character);
}

TablePlace TableParser::PlaceHere() const {
  // A pending CR has already ended the line, so the next byte stands at the next line's start.
  if (state_ == State::kCrSeen) return Place(line_ + 1, 1, 1);
  return Place(line_, cell_index_ + 1, CharactersTo(Consumed()) + 1);
}

void TableParser::BeginCell() {
  cell_offset_ = Consumed();
  cell_line_ = line_;
  cell_character_ = 0;
  scratch_.clear();
}

void TableParser::NewLine(std::size_t next_line_start) {
  ++line_;
  line_start_ = piece_start_ + next_line_start;
  carried_characters_ = 0;
  carried_in_character_ = false;
}

TableParser::Event TableParser::CellEvent(std::string_view text) {
  state_ = State::kCellEnd;
  return {Event::Kind::kCell, cell_index_, cell_line_, cell_offset_, text};
}

TableParser::Event TableParser::RowEnd(std::string_view line_end) {
  // The event is built before NewLine, because Consumed and row_line_ still describe the ending
  // row; its cell count is the last index plus 1.
  const Event event{Event::Kind::kRowEnd, cell_index_ + 1, row_line_, Consumed(), line_end};
  NewLine(pos_);
  row_line_ = line_;
  cell_index_ = 0;
  state_ = State::kCellStart;
  return event;
}

TableParser::Event TableParser::Refuse(TableRefusal refusal, TablePlace place) {
  // With kDone set, every later Next returns kEnd.
  state_ = State::kDone;
  refusal_ = refusal;
  refused_place_ = std::move(place);
  return {Event::Kind::kRefused, 0, 0, 0, {}};
}

TableParser::Event TableParser::Next() {
  const char* const bytes = piece_.data();
  const std::size_t size = piece_.size();
  const char separator = separator_;
  const auto need_input = [] { return Event{Event::Kind::kNeedInput, 0, 0, 0, {}}; };
  const auto too_long = [&](std::size_t more) {
    return scratch_.size() + more > limits_.cell_bytes;
  };

  // States that change without an event break out of the switch and go around again.
  for (;;) {
    switch (state_) {
      case State::kCellStart: {
        if (pos_ == size) {
          if (!finished_) return need_input();
          // At a row's start, the input's end is the table's end.
          if (cell_index_ == 0) {
            state_ = State::kDone;
            return Event{Event::Kind::kEnd, 0, 0, 0, {}};
          }
          BeginCell();  // a separator at the input's end: one empty cell more
          return CellEvent({});
        }
        BeginCell();
        // Indices count from 0, so with 10 columns the eleventh cell (index 10) is refused.
        if (cell_index_ >= limits_.columns) {
          return Refuse(TableRefusal::kTooManyColumns, CellPlace());
        }
        if (bytes[pos_] == '"') {
          ++pos_;
          cr_in_quote_ = false;
          state_ = State::kQuoted;
          break;
        }
        const std::size_t end = RunEnd(pos_);
        if (end - pos_ > limits_.cell_bytes) {
          return Refuse(TableRefusal::kCellTooLong, CellPlace());
        }
        // The run ends at a separator or line end, or the input is finished, so the cell is a view
        // into the piece and nothing is copied.
        if (end < size || finished_) {
          const std::string_view text(bytes + pos_, end - pos_);
          pos_ = end;
          return CellEvent(text);
        }
        // The piece may be replaced by the next Feed, so a cut cell is copied.
        scratch_.assign(bytes + pos_, end - pos_);
        pos_ = end;
        state_ = State::kUnquoted;
        return need_input();
      }

      case State::kUnquoted:
      case State::kAfterQuote: {
        // After a closing quote, the bytes up to the separator are appended as they are.
        const std::size_t end = RunEnd(pos_);
        if (too_long(end - pos_)) return Refuse(TableRefusal::kCellTooLong, CellPlace());
        scratch_.append(bytes + pos_, end - pos_);
        pos_ = end;
        if (end < size || finished_) return CellEvent(scratch_);
        return need_input();
      }

      case State::kQuoted: {
        for (;;) {
          // Up to the next quote or line break, at once.
          std::size_t end = pos_;
          while (end < size && bytes[end] != '"' && bytes[end] != '\n' && bytes[end] != '\r') ++end;
          // Any ordinary byte breaks a CR LF pair, while a CR at a piece's end keeps the flag for
          // an LF in the next piece.
          if (end > pos_) cr_in_quote_ = false;
          if (too_long(end - pos_)) return Refuse(TableRefusal::kCellTooLong, CellPlace());
          scratch_.append(bytes + pos_, end - pos_);
          pos_ = end;
          if (pos_ == size) {
            if (!finished_) return need_input();
            return Refuse(TableRefusal::kUnterminatedQuote, CellPlace());
          }
          const char c = bytes[pos_];
          if (c == '"') {
            ++pos_;
            state_ = State::kQuoteSeen;
            break;
          }
          // A line break inside the cell: a new line, after the cell's
          // place is counted on the one it began on.
          if (too_long(1)) return Refuse(TableRefusal::kCellTooLong, CellPlace());
          scratch_ += c;
          ++pos_;
          // A CR LF inside quotes is one line break: the CR starts the new line, and the LF only
          // moves the line's start past itself.
          const bool second_half = c == '\n' && cr_in_quote_;
          cr_in_quote_ = c == '\r';
          if (!second_half) {
            // The character is counted before NewLine, which moves the line's start past the
            // cell's beginning.
            if (cell_character_ == 0) FixCellCharacter();
            NewLine(pos_);
          } else {
            line_start_ = piece_start_ + pos_;
          }
        }
        break;
      }

      case State::kQuoteSeen:
        // A quote at the piece's end needs the next byte to tell a doubled quote from a closing
        // one.
        if (pos_ == size && !finished_) return need_input();
        if (pos_ < size && bytes[pos_] == '"') {  // a doubled quote
          if (too_long(1)) return Refuse(TableRefusal::kCellTooLong, CellPlace());
          scratch_ += '"';
          ++pos_;
          cr_in_quote_ = false;
          state_ = State::kQuoted;
        } else {
          state_ = State::kAfterQuote;
        }
        break;

      case State::kCellEnd: {
        if (pos_ == size) {
          if (!finished_) return need_input();
          return RowEnd("");
        }
        // RunEnd stops only at the separator, LF or CR, so the remaining case is a CR.
        const char c = bytes[pos_++];
        if (c == separator) {
          ++cell_index_;
          state_ = State::kCellStart;
        } else if (c == '\n') {
          return RowEnd("\n");
        } else {
          state_ = State::kCrSeen;
        }
        break;
      }

      case State::kCrSeen:
        if (pos_ == size && !finished_) return need_input();
        if (pos_ < size && bytes[pos_] == '\n') {
          ++pos_;
          return RowEnd("\r\n");
        }
        // A CR followed by anything else, or by the input's end, ends the line alone, and the next
        // byte is left for the next cell.
        return RowEnd("\r");

      case State::kDone: return Event{Event::Kind::kEnd, 0, 0, 0, {}};
    }
  }
}

}  // namespace deviation_rank
