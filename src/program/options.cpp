#include "program/options.h"

namespace {

constexpr std::string_view kHelp = R"(Usage: deviation-rank [--utf-8 | --shift-jis]
       deviation-rank --help | --version

Reads deviation scores (normal scores with mean 50 and standard deviation
10) from standard input, one a line, and answers each, in Japanese, with the
percentage of the population that scores higher: 50 - 100 * (the
trapezoid-rule integral of the standard normal density from 0 to
(score - 50) / 10 over 100 intervals), with 2 decimals.

Input: a decimal number with an optional sign, point and exponent (70,
+65.5, 7e1), after any blanks; the rest of its line is ignored. A score of
0, or the end of the input, ends the run.

Output: text with CR LF line ends, written at once on a terminal and in
blocks of 128 bytes to a file or pipe. On Linux, a terminal whose locale
(LC_ALL, LC_CTYPE or LANG) is UTF-8 gets UTF-8 text; files, pipes and every
other terminal get Shift-JIS, the bytes of the program's home platform.

Options:
  --utf-8      write every text in UTF-8, also to files and pipes
  --shift-jis  write every text in Shift-JIS, also on a UTF-8 terminal
  --help       show this text and exit
  --version    show the version and exit
Any other argument is ignored.

Exit status:
  0  the run ended at a score of 0 or at the end of the input
  1  a score was not a number or too large, or the input or output failed;
     a failure report is written first
  2  the options contradict each other
)";

// Each "\n" of text becomes line_end.
std::string WithLineEnds(std::string_view text, std::string_view line_end) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') {
      out += line_end;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

Options ReadOptions(std::span<const std::string_view> arguments,
                    std::string_view system_help_option) {
  Options options;
  bool help = false;
  bool version = false;
  bool utf8 = false;
  bool shift_jis = false;
  for (const std::string_view argument : arguments) {
    if (argument == "--help" || (!system_help_option.empty() && argument == system_help_option)) {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else if (argument == "--utf-8") {
      utf8 = true;
    } else if (argument == "--shift-jis") {
      shift_jis = true;
    }
  }
  if (utf8 && shift_jis) {
    options.action = Action::kUsageError;
    options.usage_error = "--utf-8 and --shift-jis cannot be given together";
  } else if (utf8) {
    options.encoding = EncodingChoice::kUtf8;
  } else if (shift_jis) {
    options.encoding = EncodingChoice::kShiftJis;
  }
  if (version) options.action = Action::kVersion;
  if (help) options.action = Action::kHelp;
  return options;
}

std::string HelpText(std::string_view line_end) {
  return WithLineEnds(kHelp, line_end);
}

std::string VersionText(std::string_view line_end) {
  return WithLineEnds("deviation-rank " DEVIATION_RANK_VERSION "\n", line_end);
}
