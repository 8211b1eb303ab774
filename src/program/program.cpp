#include "program/program.h"

#include <string>

#include "console/console_output.h"
#include "console/io_codes.h"
#include "console/score_input.h"
#include "console/texts.h"
#include "dialogue/dialogue.h"
#include "failure/failure_report.h"
#include "failure/floating_point_faults.h"
#include "platform/platform.h"
#include "program/options.h"
#include "scripting/scripting.h"

namespace {

constexpr int kNormalExitCode = 0;
constexpr int kUntakenTextExitCode = 1;  // the usage or version text was not taken
constexpr int kNoExtendedPrecisionExitCode = 1;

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

// The encoding of the run's texts.
TextEncoding ChosenEncoding(EncodingChoice choice) {
  switch (choice) {
    case EncodingChoice::kUtf8: return TextEncoding::kUtf8;
    case EncodingChoice::kShiftJis: return TextEncoding::kShiftJis;
    case EncodingChoice::kFromOutput: break;
  }
  return platform::StandardOutputIsUtf8Terminal() ? TextEncoding::kUtf8 : TextEncoding::kShiftJis;
}

}  // namespace

int RunProgram(std::span<const std::string_view> arguments) {
  // A run starts as a process does: the streams unopened, nothing pending.
  Input = StandardInput{};
  Output = StandardOutput{};
  TakePendingIoCode();
  ChooseTextEncoding(TextEncoding::kShiftJis);
  const Options options = ReadOptions(arguments, platform::SystemHelpOption());
  switch (options.action) {
    case Action::kHelp: return WriteInformation(HelpText(platform::TextLineEnd()));
    case Action::kVersion: return WriteInformation(VersionText(platform::TextLineEnd()));
    case Action::kUsageError:
      platform::WriteStandardError("deviation-rank: " + options.usage_error +
                                   std::string(platform::TextLineEnd()));
      return kUsageErrorExitCode;
    case Action::kDialogue:
    case Action::kBatch:
    case Action::kTop:
    case Action::kTable: break;
  }
  ChooseTextEncoding(ChosenEncoding(options.encoding));
  if (!SetFloatingPointSettings()) {
    platform::WriteStandardError("the floating-point unit does not take extended precision\r\n");
    return kNoExtendedPrecisionExitCode;
  }
  switch (options.action) {
    case Action::kBatch: return RunBatch(options.script, options.scores);
    case Action::kTop: return RunTop(options.script, options.top_target);
    case Action::kTable: return RunTable(options.script);
    case Action::kDialogue: break;
    case Action::kHelp:
    case Action::kVersion:
    case Action::kUsageError: break;  // answered above
  }
  try {
    RunDialogue();
  } catch (const Exception& error) {
    return ReportFailure(error);
  }
  // A failure of this last hand-over changes nothing: the run has ended well.
  Output.Flush();
  return kNormalExitCode;
}
