// The entry point and the dialogue: a title, then cycles of an empty line,
// the prompt, one score read, converted and answered, until the score is 0.
// The command line may ask for the usage or version text instead, or for the
// dialogue in UTF-8 (options.h).
//
// Every statement is followed by the input/output check, which turns a
// pending code into EInOutError. Nothing here catches an error; the handler
// around the entry point reports it and ends the run with exit code 1.
#include <cmath>
#include <span>
#include <string>

#include "dialogue/console_output.h"
#include "dialogue/io_codes.h"
#include "dialogue/options.h"
#include "dialogue/score_input.h"
#include "dialogue/texts.h"
#include "failure/failure_report.h"
#include "numeric/number_text.h"
#include "numeric/score_conversion.h"
#include "platform/platform.h"

double Score = 0;
double TopPercent = 0;

namespace {

constexpr int kNormalExitCode = 0;
constexpr int kUntakenTextExitCode = 1;  // the usage or version text was not taken

// The check after each statement, located just after the statement.
__attribute__((noinline)) void CheckInOut() {
  if (PendingIoCode == IoCode::kNone) return;
  throw EInOutError(TakePendingIoCode(), LocationOf(__builtin_return_address(0)));
}

void WriteText(TextId id) {
  Output.Write(DialogueText(id));
}

// Storing a reading in Score rounds it to double; a finite value beyond the
// double range overflows here, before the rest of its line is discarded.
double StoreScore(const NumberReading& reading) {
  if (reading.status == NumberReading::Status::kOverflow) RaiseOverflow();
  const double stored = StoreDouble(reading.value);
  if (std::isinf(stored) && IsFinite(reading.value)) RaiseOverflow();
  return stored;
}

void RunDialogue() {
  WriteText(TextId::kTitle);
  Output.WriteLineEnd();
  Output.EndStatement();
  CheckInOut();
  for (;;) {
    Output.WriteLineEnd();
    Output.EndStatement();
    CheckInOut();

    WriteText(TextId::kPrompt);
    Output.EndStatement();
    CheckInOut();

    Score = StoreScore(Input.ReadNumber());
    Input.DiscardLine();
    CheckInOut();

    TopPercent = TopPercentFor(Score);
    CheckFloatingPointFaults();

    WriteText(TextId::kBeforeNumber);
    NumberTextBuffer number;
    Output.Write(NumberText(TopPercent, number));
    WriteText(TextId::kAfterNumber);
    Output.WriteLineEnd();
    Output.EndStatement();
    CheckInOut();

    if (Score == 0) return;  // also -0
  }
}

// Writes the usage or version text; returns the exit code. Where standard
// output does not take it, a line on standard error says so.
int WriteInformation(const std::string& text) {
  Output.Write(text);
  Output.Flush();
  if (TakePendingIoCode() == IoCode::kNone) return kNormalExitCode;
  const std::string why = "deviation-rank: standard output did not take the text";
  platform::WriteStandardError(why + std::string(platform::TextLineEnd()));
  return kUntakenTextExitCode;
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<char* const> arguments(argv + (argc > 0 ? 1 : 0), argc > 0 ? argc - 1 : 0);
  const Options options = ReadOptions(arguments, platform::SystemHelpOption());
  switch (options.action) {
    case Action::kHelp: return WriteInformation(HelpText(platform::TextLineEnd()));
    case Action::kVersion: return WriteInformation(VersionText(platform::TextLineEnd()));
    case Action::kDialogue: break;
  }
  ChooseTextEncoding(options.encoding);
  SetFloatingPointSettings();
  try {
    RunDialogue();
  } catch (const Exception& error) {
    ReportFailureAndExit(error);
  }
  // A failure of this last hand-over changes nothing: the run has ended well.
  Output.Flush();
  return kNormalExitCode;
}
