#include "failure/failure_report.h"

#include "failure/floating_point_faults.h"
#include "platform/platform.h"
#include "text/utf8.h"

namespace deviation_rank {

namespace {

// Fills the %s and %p fields of a format text, left to right; %p takes a
// location as 8 upper-case hexadecimal digits.
class Formatter {
 public:
  explicit Formatter(std::string_view format) : format_(format) {}
  Formatter& Arg(std::string_view text) {
    const auto percent = format_.find('%');
    if (percent == std::string_view::npos || percent + 1 == format_.size()) return *this;
    out_ += format_.substr(0, percent);
    out_ += text;
    format_.remove_prefix(percent + 2);
    return *this;
  }
  Formatter& Location(std::uintptr_t location) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    char digits[8];
    for (int i = 7; i >= 0; --i, location >>= 4) digits[i] = kHex[location & 15];
    return Arg(std::string_view(digits, sizeof digits));
  }
  std::string Text() const { return out_ + std::string(format_); }

 private:
  std::string_view format_;
  std::string out_;
};

// The longest start of text, at most limit bytes, that ends between two
// characters of encoding.
std::size_t CharacterBoundary(std::string_view text, std::size_t limit, TextEncoding encoding) {
  if (text.size() <= limit) return text.size();
  if (encoding == TextEncoding::kUtf8) return Utf8Boundary(text, limit);
  // A double-byte code page can only be walked from the start.
  std::size_t end = 0;
  for (;;) {
    const std::size_t next =
        end + (platform::IsLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1);
    if (next > limit) return end;
    end = next;
  }
}

}  // namespace

std::string FailureReport(const Exception& error, std::string_view module, TextEncoding encoding) {
  const std::string message = error.Message(encoding);
  const bool needs_period = !message.empty() && message.back() != '.';
  std::string report = Formatter(ReportText(TextId::kReportFormat, encoding))
                           .Arg(error.ClassName())
                           .Arg(module)
                           .Location(error.Location())
                           .Arg(message)
                           .Arg(needs_period ? "." : "")
                           .Text();
  report.resize(CharacterBoundary(report, kMaxReportBytes, encoding));
  return report;
}

int ReportFailure(const Exception& error, Console& console) {
  SetFloatingPointSettings();
  if (platform::OfferFailureToPlatform() == platform::FailureHandler::kPlatform) {
    return kFailureExitCode;
  }
  const std::string report = FailureReport(error, platform::ModuleName(), console.encoding);
  // The report goes to standard output, after the dialogue, like any line,
  // and is handed over at once. Should standard output fail to take it, the
  // whole report goes to standard error instead: no failure passes unseen.
  console.pending.Take();
  console.output.Write(report);
  console.output.WriteLineEnd();
  console.output.EndStatement();
  console.output.Flush();
  if (console.pending.Take() != IoCode::kNone) console.streams.WriteError(report + "\r\n");
  return kFailureExitCode;
}

}  // namespace deviation_rank
