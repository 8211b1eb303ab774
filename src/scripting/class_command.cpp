#include "scripting/class_command.h"

#include <optional>
#include <string>

#include "classroom/class_notes.h"

namespace deviation_rank {

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kOutputIsInput = 2;
constexpr std::size_t kReadSize = std::size_t{1} << 16;

// A message in UTF-8, as the system's console shows it.
void Say(platform::Streams& streams, std::string_view text) {
  platform::WriteErrorLine(streams, platform::SystemText(text));
}

// Standard input whole, at most kMostTableBytes and one byte more (so that a
// larger input is refused as one); the platform's code of a failure, or
// kNoError.
int ReadStandardInput(platform::Streams& streams, std::string& bytes) {
  if (!streams.OpenInput()) return platform::kNoError;
  std::string buffer(kReadSize, '\0');
  for (;;) {
    const platform::ReadResult got =
        streams.Read(reinterpret_cast<unsigned char*>(buffer.data()), buffer.size());
    if (got.error != platform::kNoError) return got.error;
    if (got.ended) return platform::kNoError;
    bytes.append(buffer, 0, got.count);
    if (bytes.size() > kMostTableBytes) return platform::kNoError;
  }
}

// A file name that asks for a workbook: it ends in .xlsx, in any case.
bool IsWorkbookName(std::string_view name) {
  constexpr std::string_view kExtension = ".xlsx";
  if (name.size() < kExtension.size()) return false;
  const std::string_view end = name.substr(name.size() - kExtension.size());
  for (std::size_t k = 0; k < end.size(); ++k) {
    if ((end[k] | 0x20) != kExtension[k]) return false;
  }
  return true;
}

void Report(platform::Streams& streams, const Table& table, const ClassAnalysis& analysis) {
  Say(streams, SubjectsText(table, analysis));
  for (const ClassNote& note : analysis.notes) {
    Say(streams, NoteText(table, analysis, note, Language::kEnglish));
  }
}

// The class mode from its input to its output; what it raises goes to
// RunClass.
int ReadAnalyseWrite(const ClassSettings& settings, platform::Streams& streams) {
  const bool from_file = !settings.input.empty() && settings.input != "-";
  if (!settings.output.empty() && from_file &&
      platform::SameFile(settings.input, settings.output)) {
    Say(streams, "--output names the input file, which it would write over");
    return kOutputIsInput;
  }
  std::string bytes;
  const int error = from_file ? platform::ReadWholeFile(settings.input, kMostTableBytes + 1, bytes)
                              : ReadStandardInput(streams, bytes);
  if (error == platform::kFileTooLarge) {
    bytes.resize(kMostTableBytes + 1);  // the reader refuses it as too large
  } else if (error != platform::kNoError) {
    Say(streams, std::string(from_file ? settings.input : "standard input") +
                     ": could not be read (error " + std::to_string(error) + ")");
    return kFailed;
  }
  // A workbook's sheet is read as its table's text.
  std::optional<WorkbookSheet> sheet;
  const bool sheet_given = !settings.sheet.name.empty() || settings.sheet.number > 0;
  if (KindOf(bytes) != FileKind::kText) {
    sheet = ReadWorkbookSheet(bytes, settings.sheet);
    bytes = std::move(sheet->csv);
  } else if (sheet_given) {
    Say(streams, "--sheet chooses a sheet of a workbook, and the input is text");
    return kFailed;
  }
  const Table table = ReadTable(bytes, settings.table);
  std::string().swap(bytes);  // the table holds what it needs
  ClassAnalysis analysis = AnalyseClass(table, settings.analysis);
  if (sheet) NoteSheet(analysis, *sheet);
  Report(streams, table, analysis);
  const bool to_workbook = IsWorkbookName(settings.output);
  if (to_workbook && settings.summary) {
    Say(streams, "--summary writes text: name the --output file .csv or .txt");
    return kFailed;
  }
  if (settings.output.empty()) {
    // To standard output, in blocks as they are made.
    bool taken = streams.OpenOutput().opened;
    const auto write = [&](std::string_view block) {
      taken = taken && streams.Write(reinterpret_cast<const unsigned char*>(block.data()),
                                     block.size()) == platform::kNoError;
    };
    if (settings.summary) {
      write(ClassSummaryText(table, analysis, settings.results.byte_order_mark));
    } else {
      WriteClassTable(table, analysis, settings.results, write);
    }
    if (taken) return kDone;
    Say(streams, "standard output did not take the table");
    return kFailed;
  }
  // To a file written whole or not at all, in blocks as they are made.
  platform::WholeFile file(settings.output);
  int written = platform::kNoError;
  const auto put = [&](std::string_view block) {
    if (written == platform::kNoError) written = file.Write(block);
  };
  if (to_workbook) {
    put(ClassWorkbook(table, analysis, settings.results, sheet ? sheet->name : "Sheet1"));
  } else if (settings.summary) {
    put(ClassSummaryText(table, analysis, settings.results.byte_order_mark));
  } else {
    WriteClassTable(table, analysis, settings.results, put);
  }
  if (written == platform::kNoError) written = file.Finish();
  if (written == platform::kNoError) return kDone;
  Say(streams, std::string(settings.output) + ": could not be written (error " +
                   std::to_string(written) + ")");
  return kFailed;
}

}  // namespace

int RunClass(const ClassSettings& settings, platform::Streams& streams) {
  // The class mode's last-chance handler: a table refused, or a subject not
  // found, in one line after the input file's name.
  try {
    return ReadAnalyseWrite(settings, streams);
  } catch (const Exception& error) {
    const std::string_view input = settings.input;
    const std::string where = input.empty() || input == "-" ? "" : std::string(input) + ": ";
    Say(streams, where + error.Message(TextEncoding::kUtf8));
    return kFailed;
  }
}

}  // namespace deviation_rank
