// Fuzzes the whole program with any byte stream on standard input, through
// the program entry on in-memory streams. The first byte picks the circumstances: bit 0
// standard output is a terminal, bit 1 --utf-8, bits 2 to 7 the size of the
// reads (1 to 64 bytes). Properties: the run ends, without a crash; its output
// is the title, then well-formed cycles of an empty line, the prompt and a
// result line, ending either at the result for a score of 0 with exit code 0,
// or in one well-formed failure report with exit code 1; nothing goes to
// standard error.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/texts.h"
#include "platform/memory_streams.h"
#include "platform/platform.h"
#include "program/program.h"

using namespace deviation_rank;

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The run's encoding, for the texts its output must hold.
TextEncoding encoding = TextEncoding::kShiftJis;

std::string TextOf(TextId id) {
  return std::string(DialogueText(id, encoding));
}

bool Consume(std::string_view& rest, std::string_view prefix) {
  if (!rest.starts_with(prefix)) return false;
  rest.remove_prefix(prefix.size());
  return true;
}

// A result's number: the fixed form padded to 5, or the exponent form.
bool ConsumeNumber(std::string_view& rest, std::string& number) {
  const std::size_t end = rest.find(TextOf(TextId::kAfterNumber));
  if (end == std::string_view::npos) return false;
  number = std::string(rest.substr(0, end));
  rest.remove_prefix(end);
  if (number.size() < 5) return false;
  for (const char c : number) {
    if (!(c == ' ' || c == '-' || c == '+' || c == '.' || c == 'E' || (c >= '0' && c <= '9'))) {
      return false;
    }
  }
  return true;
}

// The report: the format's pieces around class, module, location, message
// and period, the location being 8 upper-case hexadecimal digits.
bool IsReport(std::string_view rest) {
  const std::string format = TextOf(TextId::kReportFormat);
  std::vector<std::string> pieces(1);
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() &&
        (format[i + 1] == 's' || format[i + 1] == 'p')) {
      pieces.emplace_back();
      ++i;
    } else {
      pieces.back() += format[i];
    }
  }
  if (pieces.size() != 6) return false;
  const std::string module = platform::ModuleName();
  const struct {
    const char* name;
    TextId message;
  } kErrors[] = {{"EInOutError", TextId::kNotANumber},
                 {"EOverflow", TextId::kFloatingOverflow},
                 {"EInvalidOp", TextId::kFloatingInvalid}};
  for (const auto& error : kErrors) {
    std::string_view r = rest;
    if (!Consume(r, pieces[0]) || !Consume(r, error.name) || !Consume(r, pieces[1]) ||
        !Consume(r, module) || !Consume(r, pieces[2]) || r.size() < 8) {
      continue;
    }
    for (int i = 0; i < 8; ++i) {
      if (!((r[i] >= '0' && r[i] <= '9') || (r[i] >= 'A' && r[i] <= 'F'))) return false;
    }
    r.remove_prefix(8);
    if (Consume(r, pieces[3]) && Consume(r, TextOf(error.message)) && Consume(r, pieces[4]) &&
        Consume(r, ".") && Consume(r, pieces[5]) && Consume(r, kLineEnd) && r.empty()) {
      return true;
    }
  }
  return false;
}

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  platform::MemoryStreams streams;
  streams.console = (data[0] & 1) != 0;
  const bool utf8 = (data[0] & 2) != 0;
  encoding = utf8 ? TextEncoding::kUtf8 : TextEncoding::kShiftJis;
  streams.read_size = 1 + (data[0] >> 2);
  streams.input = {data + 1, size - 1};

  const std::string_view utf8_option[] = {"--utf-8"};
  const int code = RunProgram(std::span(utf8_option, utf8 ? 1 : 0), streams);

  Check(streams.error.empty());
  std::string_view rest = streams.output;
  Check(Consume(rest, TextOf(TextId::kTitle)) && Consume(rest, kLineEnd));
  std::string last;
  for (;;) {
    Check(Consume(rest, kLineEnd) && Consume(rest, TextOf(TextId::kPrompt)));
    if (!Consume(rest, TextOf(TextId::kBeforeNumber))) {
      Check(code == 1 && IsReport(rest));
      return 0;
    }
    Check(ConsumeNumber(rest, last));
    Check(Consume(rest, TextOf(TextId::kAfterNumber)) && Consume(rest, kLineEnd));
    if (rest.empty()) break;
  }
  // Ended well: at the answer to a score of 0.
  Check(code == 0 && last == "100.00");
  return 0;
}
