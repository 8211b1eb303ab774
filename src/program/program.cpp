#include "program/program.h"

#include <string>

#include "console/console.h"
#include "dialogue/dialogue.h"
#include "failure/failure_report.h"
#include "failure/floating_point_faults.h"
#include "platform/platform.h"
#include "program/options.h"
#include "scripting/scripting.h"

namespace deviation_rank {

namespace {

constexpr int kNormalExitCode = 0;
constexpr int kUntakenTextExitCode = 1;  // the usage or version text was not taken
constexpr int kNoExtendedPrecisionExitCode = 1;

// Writes the usage or version text; returns the exit code. Where standard
// output does not take it, a line on standard error says so.
int WriteInformation(const std::string& text, platform::Streams& streams) {
  Console console(streams, TextEncoding::kShiftJis);
  console.output.Write(text);
  console.output.Flush();
  if (!console.pending.Any()) return kNormalExitCode;
  platform::WriteErrorLine(streams, "standard output did not take the text");
  return kUntakenTextExitCode;
}

// The encoding of the run's texts.
TextEncoding ChosenEncoding(EncodingChoice choice, platform::Streams& streams) {
  switch (choice) {
    case EncodingChoice::kUtf8: return TextEncoding::kUtf8;
    case EncodingChoice::kShiftJis: return TextEncoding::kShiftJis;
    case EncodingChoice::kFromOutput: break;
  }
  return streams.OutputIsUtf8Terminal() ? TextEncoding::kUtf8 : TextEncoding::kShiftJis;
}

}  // namespace

int RunProgram(std::span<const std::string_view> arguments, platform::Streams& streams) {
  const Options options = ReadOptions(arguments, platform::SystemHelpOption());
  switch (options.action) {
    case Action::kHelp: return WriteInformation(HelpText(platform::TextLineEnd()), streams);
    case Action::kVersion: return WriteInformation(VersionText(platform::TextLineEnd()), streams);
    case Action::kUsageError:
      platform::WriteErrorLine(streams, options.usage_error);
      return kUsageErrorExitCode;
    case Action::kDialogue:
    case Action::kBatch:
    case Action::kTop:
    case Action::kTable:
    case Action::kClass:
    case Action::kScoreFor:
    case Action::kSdFor: break;
  }
  const TextEncoding encoding = ChosenEncoding(options.encoding, streams);
  if (!SetFloatingPointSettings()) {
    platform::WriteErrorLine(streams, "the floating-point unit does not take extended precision");
    return kNoExtendedPrecisionExitCode;
  }
  switch (options.action) {
    case Action::kBatch: return RunBatch(options.script, options.scores, streams);
    case Action::kTop: return RunTop(options.script, options.top_target, streams);
    case Action::kTable: return RunTable(options.script, streams);
    case Action::kScoreFor:
      return RunScoreFor(options.script, options.backward_value, options.mean, options.sd, streams);
    case Action::kSdFor:
      return RunSdFor(options.script, options.backward_value, options.mean, options.hensachi,
                      streams);
    case Action::kClass: return RunClass(options.class_mode, streams);
    case Action::kDialogue: break;
    case Action::kHelp:
    case Action::kVersion:
    case Action::kUsageError: break;  // answered above
  }
  // A run starts as a process does: the streams unopened, nothing pending.
  Console console(streams, encoding);
  try {
    RunDialogue(console);
  } catch (const Exception& error) {
    return ReportFailure(error, console);
  }
  // A failure of this last hand-over changes nothing: the run has ended well.
  console.output.Flush();
  return kNormalExitCode;
}

}  // namespace deviation_rank
