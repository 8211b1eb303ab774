#include "program/options.h"

#include <cstdint>
#include <optional>

#include "calculator/calculator.h"

namespace {

constexpr std::string_view kHelp = R"(Usage: deviation-rank [--utf-8 | --shift-jis]
       deviation-rank --batch [SCORE...] [--mean M --sd S] [--people N]
                      [--exact] [--header]
       deviation-rank --top P [--people N] [--exact] [--header]
       deviation-rank --table [--people N] [--exact] [--header]
       deviation-rank --help | --version

Reads deviation scores (normal scores with mean 50 and standard deviation
10) from standard input, one a line, and answers each, in Japanese, with the
percentage of the population that scores higher: 50 - 100 * (the
trapezoid-rule integral of the standard normal density from 0 to
(score - 50) / 10 over 100 intervals), with 2 decimals. This is the classic
answer; for some scores it differs by 0.01 from the exact normal tail.

Input: a decimal number with an optional sign, point and exponent (70,
+65.5, 7e1), after any blanks; the rest of its line is ignored. A score of
0, or the end of the input, ends the run.

Output: text with CR LF line ends, written at once on a terminal and in
blocks of 128 bytes to a file or pipe. On Linux, a terminal whose locale
(LC_ALL, LC_CTYPE or LANG) is UTF-8 gets UTF-8 text; files, pipes and every
other terminal get Shift-JIS, the bytes of the program's home platform.

Options of the dialogue:
  --utf-8        write every text in UTF-8, also to files and pipes
                   deviation-rank --utf-8 < scores.txt > answers.txt
  --shift-jis    write every text in Shift-JIS, also on a UTF-8 terminal
                   deviation-rank --shift-jis

Answers without the dialogue, one line of tab-separated ASCII columns a
score (shown here with "->" and blanks):
  --batch        answer each line's first token, or each SCORE argument,
                 with the score as given and its answer; a line that is not
                 a score is reported on standard error, and the run goes on
                   deviation-rank --batch < scores.txt > answers.tsv
                   deviation-rank --batch 70 45.5    -> 70 2.28 / 45.5 67.36
  --mean M --sd S  with --batch: the scores are raw test scores with mean M
                 and standard deviation S; their hensachi comes first
                   deviation-rank --batch --mean 60 --sd 8 72  -> 72 65.00 6.68
  --top P        the lowest hensachi with two decimals whose answer is P %
                 or less, and that answer
                   deviation-rank --top 5            -> 66.45 5.00
  --table        the answers for hensachi 20 to 80 in steps of 5
                   deviation-rank --table            -> 20 99.86 / ... 80 0.14
  --people N     add the rank among N people: about the K-th, where
                 K = floor(answer * N / 100) + 1
                   deviation-rank --batch --people 1000 70  -> 70 2.28 23
  --exact        add the exact normal tail, 100 * Q((score - 50) / 10),
                 beside the classic answer
                   deviation-rank --batch --exact 80  -> 80 0.14 0.13
  --header       a first line naming the columns
                   deviation-rank --table --header   -> hensachi top_percent

  --help         show this text and exit
  --version      show the version and exit
Other arguments are ignored, except by --batch; an argument that begins
with "-" and is not a number must be one of these options.

Exit status:
  0  the run ended at a score of 0 or at the end of the input; with --batch,
     every score was answered
  1  a score was not a number or too large, or the input or output failed;
     a failure report is written first (--batch: a line on standard error)
  2  the options were wrong: unknown, missing a value, or contradicting
     each other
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

namespace {

// An argument that begins with "-" is an option, unless it reads as a number
// (a negative score) or is "-" alone.
bool IsOption(std::string_view argument) {
  return argument.size() > 1 && argument[0] == '-' &&
         ReadScore(argument).status == ScoreReading::Status::kNotANumber;
}

// Reads the options, or says what is wrong with them.
class OptionReader {
 public:
  OptionReader(std::span<const std::string_view> arguments, std::string_view system_help_option)
      : arguments_(arguments), system_help_option_(system_help_option) {}

  Options Read() {
    // Every argument is read, so that --help after a mistake still helps.
    for (next_ = 0; next_ < arguments_.size();) ReadOne(arguments_[next_++]);
    if (error_.empty()) CheckTogether();
    if (!error_.empty()) {
      options_.action = Action::kUsageError;
      options_.usage_error = error_;
    }
    if (version_) options_.action = Action::kVersion;
    if (help_) options_.action = Action::kHelp;
    return options_;
  }

 private:
  void ReadOne(std::string_view argument) {
    const bool system_help = !system_help_option_.empty() && argument == system_help_option_;
    if (!IsOption(argument) && !system_help) {
      options_.scores.push_back(argument);
      return;
    }
    std::string_view name = argument;
    std::optional<std::string_view> attached;
    if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
      name = argument.substr(0, equals);
      attached = argument.substr(equals + 1);
    }
    const auto flag = [&](bool& set) {
      if (attached) return Fail(std::string(name) + " takes no value");
      set = true;
    };
    if (name == "--help" || (!system_help_option_.empty() && name == system_help_option_)) {
      flag(help_);
    } else if (name == "--version") {
      flag(version_);
    } else if (name == "--utf-8") {
      flag(utf8_);
    } else if (name == "--shift-jis") {
      flag(shift_jis_);
    } else if (name == "--batch") {
      flag(batch_);
    } else if (name == "--table") {
      flag(table_);
    } else if (name == "--exact") {
      flag(options_.script.columns.exact);
    } else if (name == "--header") {
      flag(options_.script.header);
    } else if (name == "--top") {
      top_ = Number(name, attached);
      if (top_ && !(*top_ >= 0 && *top_ <= 100)) Fail("--top takes a percentage from 0 to 100");
    } else if (name == "--mean") {
      mean_ = Number(name, attached);
    } else if (name == "--sd") {
      sd_ = Number(name, attached);
      if (sd_ && !(*sd_ > 0)) Fail("--sd must be above 0");
    } else if (name == "--people") {
      const std::optional<double> people = Number(name, attached);
      if (!people) return;
      if (!(*people >= 1 && *people <= static_cast<double>(kMostPeople)) ||
          *people != static_cast<double>(static_cast<std::int64_t>(*people))) {
        return Fail("--people takes a whole number from 1 to " + std::to_string(kMostPeople));
      }
      options_.script.columns.people = static_cast<std::int64_t>(*people);
    } else {
      Fail("unknown option " + std::string(argument) + " (see --help)");
    }
  }

  // The number an option takes, attached or as the next argument.
  std::optional<double> Number(std::string_view name, std::optional<std::string_view> attached) {
    std::string_view text;
    if (attached) {
      text = *attached;
    } else if (next_ < arguments_.size()) {
      text = arguments_[next_++];
    } else {
      Fail(std::string(name) + " needs a value");
      return std::nullopt;
    }
    const ScoreReading reading = ReadScore(text);
    if (reading.status != ScoreReading::Status::kNumber) {
      Fail(std::string(name) + " takes a number, not " + std::string(text));
      return std::nullopt;
    }
    return reading.value;
  }

  void CheckTogether() {
    if (utf8_ && shift_jis_) return Fail("--utf-8 and --shift-jis cannot be given together");
    if (utf8_) options_.encoding = EncodingChoice::kUtf8;
    if (shift_jis_) options_.encoding = EncodingChoice::kShiftJis;
    if (int{batch_} + int{table_} + int{top_.has_value()} > 1) {
      return Fail("choose one of --batch, --top and --table");
    }
    if (mean_.has_value() != sd_.has_value()) return Fail("--mean and --sd go together");
    if (mean_ && !batch_) return Fail("--mean and --sd go with --batch");
    const Columns& columns = options_.script.columns;
    if (!batch_ && !table_ && !top_ &&
        (columns.people || columns.exact || options_.script.header)) {
      return Fail("--people, --exact and --header go with --batch, --top or --table");
    }
    if (mean_) options_.script.columns.raw = Columns::Scale{*mean_, *sd_};
    if (batch_) options_.action = Action::kBatch;
    if (table_) options_.action = Action::kTable;
    if (top_) {
      options_.action = Action::kTop;
      options_.top_target = *top_;
    }
  }

  void Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
  }

  std::span<const std::string_view> arguments_;
  std::string_view system_help_option_;
  std::size_t next_ = 0;
  Options options_;
  std::string error_;
  bool help_ = false;
  bool version_ = false;
  bool utf8_ = false;
  bool shift_jis_ = false;
  bool batch_ = false;
  bool table_ = false;
  std::optional<double> top_;
  std::optional<double> mean_;
  std::optional<double> sd_;
};

}  // namespace

Options ReadOptions(std::span<const std::string_view> arguments,
                    std::string_view system_help_option) {
  return OptionReader(arguments, system_help_option).Read();
}

std::string HelpText(std::string_view line_end) {
  return WithLineEnds(kHelp, line_end);
}

std::string VersionText(std::string_view line_end) {
  return WithLineEnds("deviation-rank " DEVIATION_RANK_VERSION "\n", line_end);
}
