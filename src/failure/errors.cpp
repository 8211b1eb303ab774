#include "failure/failure_report.h"

#include <cfenv>
#include <string_view>

#include "dialogue/console_output.h"
#include "platform/floating_point.h"
#include "platform/platform.h"

namespace {

constexpr int kFailureExitCode = 1;
constexpr std::size_t kMaxReportBytes = 1023;

// Fills %s, %d and %p (a location as 8 upper-case hexadecimal digits) in a
// format text, left to right.
class Formatter {
 public:
  explicit Formatter(std::string_view format) : format_(format) {}
  Formatter& Arg(std::string_view text) {
    Next(text);
    return *this;
  }
  Formatter& Arg(long number) { return Arg(std::string_view(std::to_string(number))); }
  Formatter& Location(std::uintptr_t location) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    char digits[8];
    for (int i = 7; i >= 0; --i, location >>= 4) digits[i] = kHex[location & 15];
    return Arg(std::string_view(digits, sizeof digits));
  }
  std::string Text() {
    out_ += format_;
    format_ = {};
    return out_;
  }

 private:
  void Next(std::string_view text) {
    const auto percent = format_.find('%');
    if (percent == std::string_view::npos || percent + 1 == format_.size()) return;
    out_ += format_.substr(0, percent);
    out_ += text;
    format_.remove_prefix(percent + 2);
  }
  std::string_view format_;
  std::string out_;
};

}  // namespace

std::string LoadText(TextId id) {
  if (ChosenTextEncoding() == TextEncoding::kUtf8) return std::string(DialogueText(id));
  const Text& text = GetText(id);
  return platform::ToSystemCodePage(text.readable, text.shift_jis);
}

namespace {

// The codes with a message of their own; any other says "I/O エラー (code)".
struct CodeMessage {
  IoCode code;
  TextId message;
};
constexpr CodeMessage kCodeMessages[] = {
    {IoCode::kFileNotFound, TextId::kFileNotFound},
    {IoCode::kInvalidFileName, TextId::kInvalidFileName},
    {IoCode::kTooManyOpenFiles, TextId::kTooManyOpenFiles},
    {IoCode::kAccessDenied, TextId::kAccessDenied},
    {IoCode::kReadBeyondEnd, TextId::kReadBeyondEnd},
    {IoCode::kDiskFull, TextId::kDiskFull},
    {IoCode::kNotANumber, TextId::kNotANumber},
};

}  // namespace

std::string InOutErrorMessage(IoCode code) {
  for (const CodeMessage& entry : kCodeMessages) {
    if (entry.code == code) return LoadText(entry.message);
  }
  return Formatter(LoadText(TextId::kIoErrorWithCode)).Arg(long{static_cast<int>(code)}).Text();
}

EInOutError::EInOutError(IoCode code, std::uintptr_t location)
    : Exception(InOutErrorMessage(code), location), error_code_(static_cast<int>(code)) {}

EOverflow::EOverflow(std::uintptr_t location, int fault_flags)
    : EMathError(LoadText(TextId::kFloatingOverflow), location, fault_flags) {}

EInvalidOp::EInvalidOp(std::uintptr_t location, int fault_flags)
    : EMathError(LoadText(TextId::kFloatingInvalid), location, fault_flags) {}

std::uintptr_t LocationOf(const void* address) {
  return reinterpret_cast<std::uintptr_t>(address) - platform::ModuleBase();
}

void SetFloatingPointSettings() {
  if (platform::SetFloatingPointSettings()) return;
  platform::WriteStandardError("the floating-point unit does not take extended precision\r\n");
  platform::ExitProcess(kFailureExitCode);
}

__attribute__((noinline)) void CheckFloatingPointFaults() {
  const platform::FloatingPointFaults faults = platform::StandingFaults();
  if (!faults.invalid && !faults.overflow) return;
  const std::uintptr_t location = LocationOf(__builtin_return_address(0));
  SetFloatingPointSettings();
  if (faults.invalid) throw EInvalidOp(location, faults.flags);
  throw EOverflow(location, faults.flags);
}

__attribute__((noinline)) void RaiseOverflow() {
  const std::uintptr_t location = LocationOf(__builtin_return_address(0));
  SetFloatingPointSettings();
  throw EOverflow(location, FE_OVERFLOW);
}

std::string FailureReport(const Exception& error) {
  const std::string& message = error.Message();
  const bool needs_period = !message.empty() && message.back() != '.';
  std::string report = Formatter(LoadText(TextId::kReportFormat))
                           .Arg(error.ClassName())
                           .Arg(platform::ModuleName())
                           .Location(error.Location())
                           .Arg(message)
                           .Arg(needs_period ? "." : "")
                           .Text();
  if (report.size() > kMaxReportBytes) report.resize(kMaxReportBytes);
  return report;
}

void ReportFailureAndExit(const Exception& error) {
  SetFloatingPointSettings();
  if (platform::OfferFailureToPlatform() == platform::FailureHandler::kPlatform) {
    platform::ExitProcess(kFailureExitCode);
  }
  const std::string report = FailureReport(error);
  // The report goes to standard output, after the dialogue, like any line,
  // and is handed over at once. Should standard output fail to take it, the
  // whole report goes to standard error instead: no failure passes unseen.
  TakePendingIoCode();
  Output.Write(report);
  Output.WriteLineEnd();
  Output.EndStatement();
  Output.Flush();
  if (TakePendingIoCode() != IoCode::kNone) platform::WriteStandardError(report + "\r\n");
  platform::ExitProcess(kFailureExitCode);
}
