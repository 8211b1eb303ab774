// The programming interface (deviation_rank.h): each function checks its
// arguments, runs the calculator or the class core with the floating-point
// settings the answers need, gives the caller's settings back, and turns
// what the core raises into a status. It is this front-end's last-chance
// handler: no exception crosses into C.
#include "interface/deviation_rank.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calculator/calculator.h"
#include "classroom/class_analysis.h"
#include "classroom/class_notes.h"
#include "classroom/class_output.h"
#include "classroom/table_reader.h"
#include "conversion/score_conversion.h"
#include "failure/errors.h"
#include "failure/floating_point_faults.h"
#include "numeric/number_text.h"
#include "numeric/shortest_text.h"
#include "workbook/workbook.h"
#include "workbook/workbook_error.h"

using namespace deviation_rank;

// A class as the interface hands it out: the table with its analysis, and
// the subjects' names in UTF-8.
struct dr_class {
  // Set only when the input was a workbook. Its csv text is emptied once the table is read, but
  // its name is kept for dr_class_workbook.
  std::optional<WorkbookSheet> sheet;  // where the table was a workbook's sheet
  Table table;
  ClassAnalysis analysis;
  // One UTF-8 name for each analysed subject, in the analysis's order; dr_class_subject hands out
  // pointers into these strings.
  std::vector<std::string> names;
};

namespace {

// The caller's floating-point settings, kept while a call runs with the
// answers' own (extended precision, rounding to nearest) and given back.
class CallSettings {
 public:
  // The caller's whole environment, status flags included, is saved before the answers' settings
  // replace it, so that the destructor can restore exactly what the caller had.
  CallSettings() {
    std::fegetenv(&caller_);
    SetFloatingPointSettings();
  }
  // Runs on every way out of Run's try block, a throw included, so the caller never sees the
  // core's settings or flags.
  ~CallSettings() { std::fesetenv(&caller_); }
  CallSettings(const CallSettings&) = delete;
  CallSettings& operator=(const CallSettings&) = delete;

 private:
  std::fenv_t caller_;
};

bool Finite(double value) {
  return std::isfinite(value);
}

template <typename... Values>
bool AllFinite(Values... values) {
  // A fold over the arguments: true only when every one is finite.
  return (Finite(values) && ...);
}

// Maps a cell reading's status to the interface's; the return after the switch covers a value
// outside the enumerators.
dr_status StatusOf(ScoreReading::Status status) {
  switch (status) {
    case ScoreReading::Status::kNumber: return DR_OK;
    case ScoreReading::Status::kNotANumber: return DR_NOT_A_NUMBER;
    case ScoreReading::Status::kTooLarge: return DR_TOO_LARGE;
    case ScoreReading::Status::kInfinite: return DR_NOT_FINITE;
  }
  return DR_NOT_A_NUMBER;
}

// The refusals' codes, one for one.
constexpr std::pair<TableRefusal, dr_table_reason> kRefusalCodes[] = {
    {TableRefusal::kEmpty, DR_TABLE_EMPTY},
    {TableRefusal::kHeaderOnly, DR_TABLE_HEADER_ONLY},
    {TableRefusal::kUnterminatedQuote, DR_TABLE_UNTERMINATED_QUOTE},
    {TableRefusal::kTooManyCells, DR_TABLE_TOO_MANY_CELLS},
    {TableRefusal::kBadBytes, DR_TABLE_BAD_BYTES},
    {TableRefusal::kNulByte, DR_TABLE_NUL_BYTE},
    {TableRefusal::kCellTooLong, DR_TABLE_CELL_TOO_LONG},
    {TableRefusal::kTooManyColumns, DR_TABLE_TOO_MANY_COLUMNS},
    {TableRefusal::kTooLarge, DR_TABLE_TOO_LARGE},
    {TableRefusal::kDuplicateHeader, DR_TABLE_DUPLICATE_HEADER},
    {TableRefusal::kTooSparse, DR_TABLE_TOO_SPARSE},
    {TableRefusal::kNoHeader, DR_TABLE_NO_HEADER},
    {TableRefusal::kNoHeaderLine, DR_TABLE_NO_HEADER_LINE},
    {TableRefusal::kBadUtf16, DR_TABLE_BAD_UTF16},
    {TableRefusal::kWorkbook, DR_TABLE_WORKBOOK},
    {TableRefusal::kHeaderTooLong, DR_TABLE_HEADER_TOO_LONG},
};

// A linear search of the table; a refusal that is not listed falls back to DR_TABLE_BAD_BYTES.
dr_table_reason ReasonOf(TableRefusal refusal) {
  for (const auto& [ours, code] : kRefusalCodes) {
    if (ours == refusal) return code;
  }
  return DR_TABLE_BAD_BYTES;
}

// The reverse lookup, used to check a record from the caller. A reason that is not in the table
// gives no refusal, and dr_class_error_text turns that into a bad argument.
std::optional<TableRefusal> RefusalOf(dr_table_reason reason) {
  for (const auto& [ours, code] : kRefusalCodes) {
    if (code == reason) return ours;
  }
  return std::nullopt;
}

Language LanguageOf(dr_language language) {
  // Only DR_JAPANESE picks Japanese and any other value gives English, so each caller checks the
  // value first.
  return language == DR_JAPANESE ? Language::kJapanese : Language::kEnglish;
}

// Runs work, which returns a status, under the answers' settings; what it
// raises becomes a status.
template <typename Work>
dr_status Run(Work work) noexcept {
  try {
    // Made inside the try, so its restoring destructor runs before either catch turns the
    // exception into a status.
    const CallSettings settings;
    return work();
  } catch (const std::bad_alloc&) {
    return DR_NO_MEMORY;
  } catch (...) {
    return DR_INTERNAL;  // the core raises nothing else on checked arguments
  }
}

// A double result, or DR_TOO_LARGE where it left the range.
// The calculator's outcome as a status: why there is no answer, or the
// answer stored.
dr_status StatusOf(NoAnswer why) {
  // Both domain refusals share DR_OUT_OF_DOMAIN; the final return covers a value outside the
  // enumerators.
  switch (why) {
    case NoAnswer::kSdNotAboveZero:
    case NoAnswer::kPeopleOutOfRange: return DR_OUT_OF_DOMAIN;
    case NoAnswer::kAnySdFits: return DR_ANY_VALUE;
    case NoAnswer::kNoSdFits: return DR_NO_ANSWER;
    case NoAnswer::kBeyondDoubles: return DR_TOO_LARGE;
  }
  return DR_INTERNAL;
}

// A refused outcome leaves *out untouched; only an answer is written.
dr_status Store(const Outcome& found, double* out) {
  if (!found.ok()) return StatusOf(*found.refused);
  *out = found.value;
  return DR_OK;
}

// Bytes copied into memory the caller frees with dr_free.
// The output options given, or why they are refused.
std::optional<ClassOutputOptions> OutputOptionsOf(const dr_output_options* options) {
  // Null options are treated as a zero-initialised record.
  const dr_output_options defaults{};
  const dr_output_options& given = options != nullptr ? *options : defaults;
  // A people count of 0 means none was given. A negative count, or a positive one that
  // PeopleRefusal rejects, refuses the whole options.
  if (given.people < 0 || (given.people > 0 && PeopleRefusal(std::int64_t{given.people}))) {
    return std::nullopt;
  }
  ClassOutputOptions output;
  output.byte_order_mark = given.byte_order_mark != 0;
  // When people is 0, ClassOutputOptions keeps its own default.
  if (given.people > 0) output.people = given.people;
  output.exact = given.exact != 0;
  return output;
}

// A workbook's refusal where the caller asked for it.
void RefusedWorkbook(const EWorkbookError& refused, dr_class_error* error) {
  // A null record means the caller wants only the status.
  if (error == nullptr) return;
  *error = {};
  error->reason = DR_TABLE_WORKBOOK;
  error->line = 1;
  const std::string why = refused.Message(TextEncoding::kUtf8);
  // At most one byte less than the field is copied, so the zeroed last byte always ends the text;
  // a longer message is cut.
  why.copy(error->why, sizeof error->why - 1);
}

// The copy gets a terminating NUL that *size does not count, so the caller can use it as bytes or
// as a C string. Both outputs are written only when the allocation succeeds.
dr_status Hand(const std::string& text, char** bytes, std::size_t* size) {
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) return DR_NO_MEMORY;
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  *bytes = copy;
  *size = text.size();
  return DR_OK;
}

// A table the class makes, with the output options given, handed out.
template <typename Make>
dr_status HandTable(const dr_class* analysed, const dr_output_options* options, char** bytes,
                    size_t* size, Make make) {
  // Arguments are checked before Run, so a bad argument never switches the settings.
  if (analysed == nullptr || bytes == nullptr || size == nullptr) return DR_BAD_ARGUMENT;
  const std::optional<ClassOutputOptions> output = OutputOptionsOf(options);
  // Options that OutputOptionsOf rejects are a domain refusal, not a bad argument.
  if (!output) return DR_OUT_OF_DOMAIN;
  return Run([&] {
    try {
      return Hand(make(*output), bytes, size);
    } catch (const EWorkbookError&) {
      return DR_TABLE_REFUSED;  // a workbook, where the build writes none
    }
  });
}

}  // namespace

extern "C" {

// Names every status the interface returns; any other value gets DR_UNKNOWN_STATUS rather than
// null, so the result can always be printed.
const char* dr_status_name(dr_status status) {
  switch (status) {
    case DR_OK: return "DR_OK";
    case DR_NOT_A_NUMBER: return "DR_NOT_A_NUMBER";
    case DR_TOO_LARGE: return "DR_TOO_LARGE";
    case DR_NOT_FINITE: return "DR_NOT_FINITE";
    case DR_OUT_OF_DOMAIN: return "DR_OUT_OF_DOMAIN";
    case DR_NO_ANSWER: return "DR_NO_ANSWER";
    case DR_TABLE_REFUSED: return "DR_TABLE_REFUSED";
    case DR_ANY_VALUE: return "DR_ANY_VALUE";
    case DR_UNKNOWN_SUBJECT: return "DR_UNKNOWN_SUBJECT";
    case DR_NO_MEMORY: return "DR_NO_MEMORY";
    case DR_BAD_ARGUMENT: return "DR_BAD_ARGUMENT";
    case DR_INTERNAL: return "DR_INTERNAL";
  }
  return "DR_UNKNOWN_STATUS";
}

const char* dr_version(void) {
  // Returns DEVIATION_RANK_VERSION itself; nothing is allocated for it.
  return DEVIATION_RANK_VERSION;
}

dr_status dr_read_number(const char* text, size_t size, double* value) {
  // A null text with size 0 reads as the empty string. A null text with a size, or a null value,
  // is a bad argument.
  if ((text == nullptr && size != 0) || value == nullptr) return DR_BAD_ARGUMENT;
  return Run([&] {
    // The text is read as a single UTF-8 cell, by the table reader's own rules for numbers.
    const ScoreReading reading =
        CellReading(std::string_view(text == nullptr ? "" : text, size), TableEncoding::kUtf8);
    // *value is written only for a number; every other status leaves it as it was.
    if (reading.status == ScoreReading::Status::kNumber) *value = reading.value;
    return StatusOf(reading.status);
  });
}

dr_status dr_top_percent(double hensachi, double* percent) {
  if (percent == nullptr) return DR_BAD_ARGUMENT;
  // Infinities and NaN are refused before the conversion; an infinite score is the one that faults
  // inside it.
  if (!Finite(hensachi)) return DR_NOT_FINITE;
  return Run([&] {
    *percent = TopPercentFor(hensachi);
    return DR_OK;
  });
}

dr_status dr_answer_text(double value, dr_text* text) {
  if (text == nullptr) return DR_BAD_ARGUMENT;
  if (!Finite(value)) return DR_NOT_FINITE;
  return Run([&] {
    NumberTextBuffer buffer;
    const std::string_view answer = AnswerText(value, buffer);
    // Checked at compile time: the number buffer's capacity is no larger than the caller's field.
    static_assert(NumberTextBuffer::kCapacity <= DR_TEXT_CAPACITY);
    std::memcpy(text->bytes, answer.data(), answer.size());
    // The text is terminated with a NUL as well as sized.
    text->bytes[answer.size()] = '\0';
    text->size = answer.size();
    return DR_OK;
  });
}

dr_status dr_shortest_text(double value, dr_text* text) {
  if (text == nullptr) return DR_BAD_ARGUMENT;
  if (!Finite(value)) return DR_NOT_FINITE;
  return Run([&] {
    const std::string shortest = ShortestText(value);  // 24 bytes at the most
    // A text that would leave no room for its NUL is reported as internal rather than cut.
    if (shortest.size() >= DR_TEXT_CAPACITY) return DR_INTERNAL;
    // The copy includes the NUL that ends c_str.
    std::memcpy(text->bytes, shortest.c_str(), shortest.size() + 1);
    text->size = shortest.size();
    return DR_OK;
  });
}

dr_status dr_hensachi_of_raw(double raw, double mean, double sd, double* hensachi) {
  if (hensachi == nullptr) return DR_BAD_ARGUMENT;
  // All three inputs must be finite before the core sees them. The core's own refusals come back
  // through Store as statuses.
  if (!AllFinite(raw, mean, sd)) return DR_NOT_FINITE;
  return Run([&] { return Store(HensachiOfRaw(raw, mean, sd), hensachi); });
}

dr_status dr_rank_among(double percent, int64_t people, int64_t* rank) {
  if (rank == nullptr) return DR_BAD_ARGUMENT;
  if (!Finite(percent)) return DR_NOT_FINITE;
  // A people count the core would refuse is caught here, outside Run, as DR_OUT_OF_DOMAIN.
  if (PeopleRefusal(std::int64_t{people})) return DR_OUT_OF_DOMAIN;
  return Run([&] {
    *rank = RankAmong(percent, people);
    return DR_OK;
  });
}

dr_status dr_lowest_hensachi_for(double percent, double* hensachi, double* answer) {
  if (hensachi == nullptr || answer == nullptr) return DR_BAD_ARGUMENT;
  if (!Finite(percent)) return DR_NOT_FINITE;
  return Run([&] {
    const std::optional<ScoreAndAnswer> found = LowestScoreForTopPercent(percent);
    // When no score gives the percentage, the result is DR_NO_ANSWER and both outputs are left
    // untouched.
    if (!found) return DR_NO_ANSWER;
    *hensachi = found->score;
    *answer = found->top_percent;
    return DR_OK;
  });
}

dr_status dr_exact_top_percent(double hensachi, double* percent) {
  if (percent == nullptr) return DR_BAD_ARGUMENT;
  if (!Finite(hensachi)) return DR_NOT_FINITE;
  return Run([&] {
    *percent = ExactTopPercent(hensachi);
    return DR_OK;
  });
}

dr_status dr_check_sd(double sd) {
  if (!Finite(sd)) return DR_NOT_FINITE;
  // Checked against the calculator's own refusals and mapped through StatusOf; this runs outside
  // Run, under the caller's settings.
  const std::optional<NoAnswer> refused = SdRefusal(sd);
  return refused ? StatusOf(*refused) : DR_OK;
}

dr_status dr_check_people(double people) {
  if (!Finite(people)) return DR_NOT_FINITE;
  // people is taken as a double, so a caller can test a count before turning it into an integer.
  const std::optional<NoAnswer> refused = PeopleRefusal(people);
  return refused ? StatusOf(*refused) : DR_OK;
}

int64_t dr_most_people(void) {
  return kMostPeople;
}

dr_status dr_raw_score_for(double hensachi, double mean, double sd, double* raw) {
  if (raw == nullptr) return DR_BAD_ARGUMENT;
  if (!AllFinite(hensachi, mean, sd)) return DR_NOT_FINITE;
  // Store turns a refused outcome into its status and leaves *raw untouched.
  return Run([&] { return Store(RawScoreFor(hensachi, mean, sd), raw); });
}

dr_status dr_sd_for(double raw, double mean, double hensachi, double* sd) {
  if (sd == nullptr) return DR_BAD_ARGUMENT;
  if (!AllFinite(raw, mean, hensachi)) return DR_NOT_FINITE;
  // Store turns a refused outcome into its status and leaves *sd untouched.
  return Run([&] { return Store(SdFor(raw, mean, hensachi), sd); });
}

dr_status dr_class_read(const char* bytes, size_t size, const dr_class_options* options,
                        dr_class** result, dr_class_error* error) {
  if ((bytes == nullptr && size != 0) || result == nullptr) return DR_BAD_ARGUMENT;
  const dr_class_options defaults{};
  // Null options are treated as a zero-initialised record.
  const dr_class_options& given = options != nullptr ? *options : defaults;
  if (given.subject_count != 0 && given.subjects == nullptr) return DR_BAD_ARGUMENT;
  const bool header_given = given.header_first != 0 || given.header_last != 0;
  if (header_given &&
      (given.header_first < 1 || given.header_last < given.header_first ||
       given.header_last > static_cast<int>(kMostHeaderLine) ||
       given.header_last - given.header_first >= static_cast<int>(kMostHeaderRows))) {
    return DR_BAD_ARGUMENT;
  }
  // Every subject name is checked for null before anything is written, so a bad argument leaves
  // *result and *error as the caller had them.
  for (std::size_t i = 0; i < given.subject_count; ++i) {
    if (given.subjects[i] == nullptr) return DR_BAD_ARGUMENT;
  }
  // Cleared before the work, so a refusal fills only its own fields and a success leaves the
  // record all zero.
  if (error != nullptr) *error = {};
  *result = nullptr;
  return Run([&] {
    TableOptions table_options;
    // Any other separator or encoding value leaves the default of TableOptions in place.
    if (given.separator == DR_SEPARATOR_COMMA) table_options.separator = ',';
    if (given.separator == DR_SEPARATOR_TAB) table_options.separator = '\t';
    if (given.encoding == DR_ENCODING_UTF8) table_options.encoding = TableEncoding::kUtf8;
    if (given.encoding == DR_ENCODING_SHIFT_JIS) table_options.encoding = TableEncoding::kShiftJis;
    // Converted only after the range check above, so both values are positive here.
    if (given.header_first > 0) {
      table_options.header = HeaderLines{static_cast<std::uint32_t>(given.header_first),
                                         static_cast<std::uint32_t>(given.header_last)};
    }
    ClassOptions class_options;
    // Any nonzero flag counts as set.
    class_options.divisor = given.sample != 0 ? Divisor::kSample : Divisor::kPopulation;
    class_options.total = given.total != 0;
    class_options.keep_rows = given.keep_rows != 0;
    for (std::size_t i = 0; i < given.subject_count; ++i) {
      class_options.subjects.emplace_back(given.subjects[i]);
    }
    // Owned here until the end: a refusal or a throw frees the partial class, and only a success
    // hands it to the caller.
    auto analysed = std::make_unique<dr_class>();
    try {
      std::string_view input(bytes == nullptr ? "" : bytes, size);
      // Input that KindOf does not take for text is read as a workbook, and the chosen sheet's CSV
      // text becomes the table's input. A null sheet name is passed as empty.
      if (KindOf(input) != FileKind::kText) {
        analysed->sheet = ReadWorkbookSheet(input, {given.sheet != nullptr ? given.sheet : ""});
        // input now views the sheet's own string, which must outlive ReadTable.
        input = analysed->sheet->csv;
      }
      analysed->table = ReadTable(input, table_options);
      // The CSV text is dropped once it has been read; swapping it with an empty string releases
      // its storage, which clear would not do.
      if (analysed->sheet) std::string().swap(analysed->sheet->csv);
      analysed->analysis = AnalyseClass(analysed->table, class_options);
      if (analysed->sheet) NoteSheet(analysed->analysis, *analysed->sheet);
    } catch (const EWorkbookError& refused) {
      // RefusedWorkbook fills only the reason, the line and why; the place fields stay zero.
      RefusedWorkbook(refused, error);
      return DR_TABLE_REFUSED;
    } catch (const ETableError& refused) {
      if (error != nullptr) {
        error->reason = ReasonOf(refused.reason());
        const TablePlace& place = refused.place();
        error->line = place.line;
        error->cell = place.cell;
        error->character = place.character;
        const std::string name = QuotedCell(place.name);
        // Cut so that the field's last byte stays the zeroed terminator.
        name.copy(error->name, sizeof error->name - 1);
        error->also_cell = refused.also_cell();
      }
      return DR_TABLE_REFUSED;
    } catch (const EUnknownSubject& unknown) {
      // The name's second naming where it is named twice, else its first.
      if (error != nullptr) {
        std::size_t seen = 0;
        // For subjects {"A", "B", "A"} with "A" unknown, the matches at 0 and then at 2 end the
        // loop with subject set to 2.
        for (std::size_t i = 0; i < class_options.subjects.size() && seen < 2; ++i) {
          if (class_options.subjects[i] != unknown.name()) continue;
          error->subject = i;
          ++seen;
        }
      }
      return DR_UNKNOWN_SUBJECT;
    }
    // Names are built only on success, one for each subject in order, so names[i] always goes with
    // analysis.subjects[i].
    for (const SubjectSummary& subject : analysed->analysis.subjects) {
      analysed->names.push_back(SubjectNameInUtf8(analysed->table, subject));
    }
    *result = analysed.release();
    return DR_OK;
  });
}

void dr_class_free(dr_class* analysed) {
  // Deleting a null pointer does nothing, so a null class is accepted.
  delete analysed;
}

size_t dr_class_subject_count(const dr_class* analysed) {
  // A null class reads as empty rather than as an error.
  return analysed == nullptr ? 0 : analysed->analysis.subjects.size();
}

size_t dr_class_student_count(const dr_class* analysed) {
  return analysed == nullptr ? 0 : analysed->table.rows.size();
}

size_t dr_class_column_count(const dr_class* analysed) {
  return analysed == nullptr ? 0 : analysed->table.header.size();
}

dr_encoding dr_class_encoding(const dr_class* analysed) {
  if (analysed == nullptr) return DR_ENCODING_DETECT;
  return analysed->table.encoding == TableEncoding::kShiftJis ? DR_ENCODING_SHIFT_JIS
                                                              : DR_ENCODING_UTF8;
}

dr_separator dr_class_separator(const dr_class* analysed) {
  if (analysed == nullptr) return DR_SEPARATOR_DETECT;
  return analysed->table.separator == '\t' ? DR_SEPARATOR_TAB : DR_SEPARATOR_COMMA;
}

dr_status dr_class_cell(const dr_class* analysed, size_t row, size_t column, const char** text,
                        size_t* size) {
  if (analysed == nullptr || text == nullptr || size == nullptr) return DR_BAD_ARGUMENT;
  const Table& table = analysed->table;
  // Row 0 is the header and rows 1 up to the student count are the students, so row may equal
  // rows.size().
  if (row > table.rows.size() || column >= table.header.size()) return DR_BAD_ARGUMENT;
  // The view points into the class's own table, so it must not be passed to dr_free.
  const std::string_view cell =
      row == 0 ? table.HeaderName(column) : table.At(table.rows[row - 1], column);
  *text = cell.data();
  *size = cell.size();
  return DR_OK;
}

dr_status dr_class_subject(const dr_class* analysed, size_t subject, dr_subject* out) {
  if (analysed == nullptr || out == nullptr) return DR_BAD_ARGUMENT;
  if (subject >= analysed->analysis.subjects.size()) return DR_BAD_ARGUMENT;
  const SubjectSummary& s = analysed->analysis.subjects[subject];
  *out = {};
  // Points into names, so it lives as long as the class does.
  out->name = analysed->names[subject].c_str();
  // The core's own marker for the total column is translated to DR_TOTAL_COLUMN.
  out->column = s.column == kTotalColumn ? DR_TOTAL_COLUMN : s.column;
  out->count = s.count;
  out->missing = s.missing;
  out->mean = s.mean;
  out->sd = s.sd;
  out->lowest = s.lowest;
  out->highest = s.highest;
  out->median = s.median;
  out->has_sd = s.has_sd ? 1 : 0;
  out->has_hensachi = s.has_hensachi ? 1 : 0;
  return DR_OK;
}

dr_status dr_class_column_name(const dr_class* analysed, size_t subject, dr_result_column column,
                               char** bytes, size_t* size) {
  if (analysed == nullptr || bytes == nullptr || size == nullptr) return DR_BAD_ARGUMENT;
  if (subject >= analysed->analysis.subjects.size()) return DR_BAD_ARGUMENT;
  // Only values from DR_COLUMN_HENSACHI to DR_COLUMN_RANK are accepted, because the value itself
  // indexes the vector of names below.
  if (column < DR_COLUMN_HENSACHI || column > DR_COLUMN_RANK) return DR_BAD_ARGUMENT;
  return Run([&] {
    const std::vector<std::string> names =
        ResultColumnNames(analysed->table, analysed->analysis, subject, ClassOutputOptions{});
    return Hand(names[static_cast<std::size_t>(column)], bytes, size);
  });
}

dr_status dr_class_result(const dr_class* analysed, size_t student, size_t subject,
                          dr_result* out) {
  if (analysed == nullptr || out == nullptr) return DR_BAD_ARGUMENT;
  if (student >= analysed->table.rows.size() || subject >= analysed->analysis.subjects.size()) {
    return DR_BAD_ARGUMENT;
  }
  // Result takes the subject first and then the student, the reverse of this function's arguments.
  const ScoreResult r = analysed->analysis.Result(subject, student);
  *out = {};
  out->present = r.present ? 1 : 0;
  out->score = r.score;
  out->scored = r.scored ? 1 : 0;
  out->hensachi = r.hensachi;
  out->top_percent = r.top_percent;
  out->rank = r.rank;
  return DR_OK;
}

size_t dr_class_note_count(const dr_class* analysed) {
  return analysed == nullptr ? 0 : analysed->analysis.notes.size();
}

dr_status dr_class_note(const dr_class* analysed, size_t index, dr_note* out) {
  if (analysed == nullptr || out == nullptr) return DR_BAD_ARGUMENT;
  if (index >= analysed->analysis.notes.size()) return DR_BAD_ARGUMENT;
  const ClassNote& note = analysed->analysis.notes[index];
  *out = {};
  // The switch has no default, so a kind it does not list leaves out->kind at the zero set above.
  switch (note.kind) {
    case ClassNote::Kind::kMissingScore: out->kind = DR_NOTE_MISSING_SCORE; break;
    case ClassNote::Kind::kNoHensachi: out->kind = DR_NOTE_NO_HENSACHI; break;
    case ClassNote::Kind::kSummaryRow: out->kind = DR_NOTE_SUMMARY_ROW; break;
    case ClassNote::Kind::kAboveHeader: out->kind = DR_NOTE_ABOVE_HEADER; break;
    case ClassNote::Kind::kJoinedHeader: out->kind = DR_NOTE_JOINED_HEADER; break;
    case ClassNote::Kind::kSheet: out->kind = DR_NOTE_SHEET; break;
    case ClassNote::Kind::kFormulaWithoutValue: out->kind = DR_NOTE_FORMULA; break;
  }
  out->subject = note.subject;
  out->line = note.line;
  out->cell = note.cell;
  out->text = note.text.data();
  out->size = note.text.size();
  return DR_OK;
}

dr_status dr_class_note_text(const dr_class* analysed, size_t index, dr_language language,
                             char** bytes, size_t* size) {
  if (analysed == nullptr || bytes == nullptr || size == nullptr) return DR_BAD_ARGUMENT;
  if (index >= analysed->analysis.notes.size()) return DR_BAD_ARGUMENT;
  // The language is checked here, because LanguageOf would quietly turn any other value into
  // English.
  if (language != DR_ENGLISH && language != DR_JAPANESE) return DR_BAD_ARGUMENT;
  return Run([&] {
    return Hand(NoteText(analysed->table, analysed->analysis, analysed->analysis.notes[index],
                         LanguageOf(language)),
                bytes, size);
  });
}

dr_status dr_class_error_text(const dr_class_error* error, dr_language language, char** bytes,
                              size_t* size) {
  if (error == nullptr || bytes == nullptr || size == nullptr) return DR_BAD_ARGUMENT;
  if (language != DR_ENGLISH && language != DR_JAPANESE) return DR_BAD_ARGUMENT;
  const std::optional<TableRefusal> refusal = RefusalOf(error->reason);
  // The record comes from the caller and is checked as a whole: the reason must be a known
  // refusal, the line must be at least 1, and no other place field may be negative.
  if (!refusal || error->line < 1 || error->cell < 0 || error->character < 0 ||
      error->also_cell < 0) {
    return DR_BAD_ARGUMENT;
  }
  // A workbook refusal carries only its stored message, which is handed back as it stands in why.
  if (*refusal == TableRefusal::kWorkbook) {
    return Run([&] {
      // strnlen stops at the end of the field when it finds no NUL there.
      return Hand(std::string(error->why, strnlen(error->why, sizeof error->why)), bytes, size);
    });
  }
  const std::size_t name_size = strnlen(error->name, sizeof error->name);
  return Run([&] {
    // The refusal is rebuilt from the record and described again, so one record can give its text
    // in either language.
    const ETableError refused(*refusal,
                              {.line = error->line,
                               .cell = error->cell,
                               .character = error->character,
                               .name = std::string(error->name, name_size)},
                              error->also_cell);
    return Hand(refused.Describe(LanguageOf(language)), bytes, size);
  });
}

dr_status dr_class_table_text(const dr_class* analysed, const dr_output_options* options,
                              char** bytes, size_t* size) {
  return HandTable(analysed, options, bytes, size, [&](const ClassOutputOptions& output) {
    return ClassTableText(analysed->table, analysed->analysis, output);
  });
}

dr_status dr_class_workbook(const dr_class* analysed, const dr_output_options* options,
                            char** bytes, size_t* size) {
  return HandTable(analysed, options, bytes, size, [&](const ClassOutputOptions& output) {
    // A class read from text rather than from a workbook has no sheet, so its workbook's sheet is
    // named Sheet1.
    const std::string name = analysed->sheet ? analysed->sheet->name : "Sheet1";
    return ClassWorkbook(analysed->table, analysed->analysis, output, name);
  });
}

dr_status dr_workbook_sheets(const char* bytes, size_t size, char** names, size_t* names_size,
                             dr_class_error* error) {
  if ((bytes == nullptr && size != 0) || names == nullptr || names_size == nullptr) {
    return DR_BAD_ARGUMENT;
  }
  return Run([&] {
    try {
      std::string joined;
      for (const std::string& name : SheetNames(std::string_view(bytes, size))) {
        joined += name;
        // Each name ends with a NUL that names_size counts, and Hand adds one more at the end. For
        // example, sheets "A" and "Bc" give "A\0Bc\0" with size 5.
        joined += '\0';
      }
      return Hand(joined, names, names_size);
    } catch (const EWorkbookError& refused) {
      RefusedWorkbook(refused, error);
      return DR_TABLE_REFUSED;
    }
  });
}

dr_status dr_class_summary_text(const dr_class* analysed, char** bytes, size_t* size) {
  if (analysed == nullptr || bytes == nullptr || size == nullptr) return DR_BAD_ARGUMENT;
  return Run(
      [&] { return Hand(ClassSummaryText(analysed->table, analysed->analysis), bytes, size); });
}

void dr_free(void* bytes) {
  // Releases memory from the functions that hand out bytes; classes go to dr_class_free instead.
  // free does nothing with a null pointer.
  std::free(bytes);
}

}  // extern "C"
