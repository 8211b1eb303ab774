/*
 * Turns the command-line arguments into an Options in two passes. ArgumentReader scans every
 * argument once, matches option names against the kRules table, fills a Given through member
 * pointers and keeps only the first mistake. Combine then checks the Given as a whole, refuses
 * options that do not go together, and turns the rest into the settings of the chosen action.
 * ReadOptions runs the two in that order, resets the options to a usage error on any failure, and
 * lets --version and then --help override every other outcome.
 */
#include "program/options.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "calculator/calculator.h"

namespace deviation_rank {

namespace {

// Kept with bare "\n" line ends; HelpText turns each into the line end it is given, so an edited
// line needs no CR of its own.
constexpr std::string_view kHelp = R"(Usage: deviation-rank [--utf-8 | --shift-jis]
       deviation-rank --batch [SCORE...] [--mean M --sd S] [--people N]
                      [--exact] [--header]
       deviation-rank --top P [--people N] [--exact] [--header]
       deviation-rank --table [--people N] [--exact] [--header]
       deviation-rank --class [FILE] [--summary] [--total] [--sample]
                      [--subjects A,B] [--keep-rows] [--header-row N[-M]]
                      [--sheet NAME|N] [--separator comma|tab]
                      [--input-encoding utf-8|shift-jis] [--bom]
                      [--output FILE] [--people N] [--exact]
       deviation-rank --score-for H --mean M --sd S [--header]
       deviation-rank --sd-for SCORE --mean M --hensachi H [--header]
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
                   deviation-rank --table            -> 20 99.86 / ... / 80 0.14
  --people N     add the rank among N people: about the K-th, where
                 K = floor(answer * N / 100) + 1
                   deviation-rank --batch --people 1000 70  -> 70 2.28 23
  --exact        add the exact normal tail, 100 * Q((score - 50) / 10),
                 beside the classic answer
                   deviation-rank --batch --exact 80  -> 80 0.14 0.13
  --header       a first line naming the columns
                   deviation-rank --table --header   -> hensachi top_percent / ...

A class's table of scores, a student a row (CSV or tab-separated, UTF-8 or
Shift-JIS, as a spreadsheet saves or copies it):
  --class [FILE] read the table of FILE (or standard input) and write it
                 back with each subject's hensachi, classic answer and rank
                 in the class after it, in the table's own separator,
                 encoding, byte-order mark and line ends. A subject is a
                 column of numbers, not of IDs or running numbers; blank and
                 other cells are missing scores. Standard error names the
                 subjects and each missing score. The mean and sd are exact
                 values, correctly rounded; the sd is the population's
                   deviation-rank --class class.csv > results.csv
  --summary      one line per subject instead: count, mean, sd, lowest,
                 highest, median and missing scores
                   deviation-rank --class --summary class.csv
  --total        the sum of the subjects as one more subject
  --sample       the sample's sd, over N - 1, instead of the population's
  --subjects A,B the subjects, by their header names
  --keep-rows    count a row that summarises the class (its label says
                 average, total, max ... in Japanese or English, beside no
                 student's number) as a student; it is left out by default,
                 with a note
  --header-row N[-M]   the header is the row on line N (or the rows on lines
                 N to M, their names joined), instead of the one found: the
                 first row above the students' that names the columns, a
                 title above it passed over and kept, a row of group labels
                 above it (a term over its tests) joined
  --sheet NAME|N the sheet of a workbook (.xlsx) to read, by name or number
                 from 1, instead of the first that holds scores
  --separator comma|tab   the separator, instead of the header's
  --input-encoding utf-8|shift-jis   the encoding, instead of the bytes'
  --bom          a byte-order mark before UTF-8 output (the table or its
                 summary), for a spreadsheet
  --output FILE  write FILE, whole or not at all, never the input file
                   deviation-rank --class class.csv --bom --output out.csv

Working backwards:
  --score-for H --mean M --sd S   the raw score with hensachi H on a test
                 of mean M and sd S: M + (H - 50) * S / 10
                   deviation-rank --score-for 60 --mean 55 --sd 8  -> 60.00 63.00
  --sd-for SCORE --mean M --hensachi H   the sd of a test on which SCORE
                 has hensachi H: 10 * (SCORE - M) / (H - 50)
                   deviation-rank --sd-for 72 --mean 60 --hensachi 65  -> 72.00 8.00

  --help         show this text and exit
  --version      show the version and exit
                   deviation-rank --version          -> deviation-rank 1.0
  --             the end of the options: every argument after it is a score
                   deviation-rank --batch -- -5      -> -5 100.00
Other arguments are ignored, except by --batch and --class; an argument
that begins with "-" and is not a number must be one of these options,
given once.
In the examples, "/" separates lines, "..." stands for lines left out.

Exit status:
  0  the run ended at a score of 0 or at the end of the input, every score
     answered (--batch), or --help or --version
  1  a score was not a number, too large for a double or infinite, or the
     input or output failed; a failure report was written first (--batch,
     --class: a line on standard error)
  2  the options were wrong: unknown, given twice, missing a value, not
     going together, or an --output that names the input
)";

// Each "\n" of text becomes line_end.
std::string WithLineEnds(std::string_view text, std::string_view line_end) {
  // For example "a\nb" with line end "\r\n" becomes "a\r\nb"; every other character, a CR
  // included, is copied unchanged.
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
  // "-" alone has size 1, so it is a score, not an option. "-5" reads as a number and is a score
  // too. Any reading other than kNotANumber, such as a number out of range, also makes the
  // argument a score rather than an option.
  return argument.size() > 1 && argument[0] == '-' &&
         ReadScore(argument).status == ScoreReading::Status::kNotANumber;
}

// What the command line gave, before it is checked as a whole.
struct Given {
  bool help = false;
  bool version = false;
  bool utf8 = false;
  bool shift_jis = false;
  bool batch = false;
  bool table = false;
  bool exact = false;
  bool header = false;
  bool class_mode = false;
  bool summary = false;
  bool total = false;
  bool sample = false;
  bool keep_rows = false;
  bool bom = false;
  // An empty optional means the option was not given. A number is stored only after its rule's
  // check has passed.
  std::optional<double> top;
  std::optional<double> mean;
  std::optional<double> sd;
  std::optional<double> people;
  std::optional<double> score_for;
  std::optional<double> sd_for;
  std::optional<double> hensachi;
  // These views point into the arguments themselves, so the arguments must outlive the Given and
  // the Options made from it.
  std::optional<std::string_view> output;
  std::optional<std::string_view> separator;
  std::optional<std::string_view> input_encoding;
  std::optional<std::string_view> subjects;
  std::optional<std::string_view> header_row;
  std::optional<std::string_view> sheet;
  std::vector<std::string_view> scores;  // the arguments that are not options
};

// A value's check: empty where it is good, else what is wrong with it.
using ValueCheck = std::string (*)(double value);

// One option: a flag, an option that takes a number (checked by check), or
// one that takes a text.
struct OptionRule {
  // Each rule in kRules sets exactly one of flag, number and text. ReadOption tests flag first,
  // then text, and otherwise treats the rule as a number, whose check may be null.
  std::string_view name;
  bool Given::*flag = nullptr;
  std::optional<double> Given::*number = nullptr;
  ValueCheck check = nullptr;
  std::optional<std::string_view> Given::*text = nullptr;
};

std::string CheckPercentage(double value) {
  // Both ends are allowed: 0 and 100 pass, while -1 and 100.5 fail. A NaN would fail too, since
  // both comparisons are false for it.
  return value >= 0 && value <= 100 ? "" : "--top takes a percentage from 0 to 100";
}

// The calculator's rules, in the command line's words.
std::string CheckSd(double value) {
  // Whatever SdRefusal refuses becomes the usage error, worded by NoAnswerText with the name "sd".
  // An accepted value yields the empty string, which ReadOption takes as good.
  const std::optional<NoAnswer> refused = SdRefusal(value);
  return refused ? NoAnswerText(*refused, "sd") : "";
}

std::string CheckPeople(double value) {
  // The same as CheckSd, for --people, with PeopleRefusal's rule.
  const std::optional<NoAnswer> refused = PeopleRefusal(value);
  return refused ? NoAnswerText(*refused, "people") : "";
}

// A rule's place in this table is its index in seen_, so a repeat is found by index, not by name.
// --mean, --score-for, --sd-for and --hensachi have no check and take any number.
const OptionRule kRules[] = {
    {"--help", &Given::help},
    {"--version", &Given::version},
    {"--utf-8", &Given::utf8},
    {"--shift-jis", &Given::shift_jis},
    {"--batch", &Given::batch},
    {"--table", &Given::table},
    {"--exact", &Given::exact},
    {"--header", &Given::header},
    {"--top", nullptr, &Given::top, CheckPercentage},
    {"--mean", nullptr, &Given::mean},
    {"--sd", nullptr, &Given::sd, CheckSd},
    {"--people", nullptr, &Given::people, CheckPeople},
    {"--class", &Given::class_mode},
    {"--summary", &Given::summary},
    {"--total", &Given::total},
    {"--sample", &Given::sample},
    {"--keep-rows", &Given::keep_rows},
    {"--bom", &Given::bom},
    {"--output", nullptr, nullptr, nullptr, &Given::output},
    {"--separator", nullptr, nullptr, nullptr, &Given::separator},
    {"--input-encoding", nullptr, nullptr, nullptr, &Given::input_encoding},
    {"--subjects", nullptr, nullptr, nullptr, &Given::subjects},
    {"--header-row", nullptr, nullptr, nullptr, &Given::header_row},
    {"--sheet", nullptr, nullptr, nullptr, &Given::sheet},
    {"--score-for", nullptr, &Given::score_for},
    {"--sd-for", nullptr, &Given::sd_for},
    {"--hensachi", nullptr, &Given::hensachi},
};
// Recognised only until the options end, so a second "--" is kept as a score.
constexpr std::string_view kEndOfOptions = "--";  // every argument after it is a score

// Reads the arguments into a Given; the first mistake is kept.
class ArgumentReader {
 public:
  // Keeps views of the arguments and of the help spelling without copying them. system_help_option
  // is compared whole, and an empty one matches nothing.
  ArgumentReader(std::span<const std::string_view> arguments, std::string_view system_help_option)
      : arguments_(arguments), system_help_option_(system_help_option) {}

  // Every argument is read, so that --help after a mistake still helps.
  Given Read(std::string& error) {
    bool options_ended = false;
    while (next_ < arguments_.size()) {
      // next_ advances before the argument is handled, and ReadOption may advance it again to take
      // an option's value, so a value is never read a second time as a score.
      const std::string_view argument = arguments_[next_++];
      if (!options_ended && argument == kEndOfOptions) {
        options_ended = true;
      } else if (!options_ended && !system_help_option_.empty() &&
                 argument == system_help_option_) {
        // The system's help spelling counts as --help even though it need not begin with "-", but
        // only before "--".
        given_.help = true;
      } else if (!options_ended && IsOption(argument)) {
        ReadOption(argument);
      } else {
        // Everything else, including every argument after "--", is kept in its order as a score.
        given_.scores.push_back(argument);
      }
    }
    // The error goes out through the parameter and is empty when every argument was good. Both
    // members are moved from, so only the first call to Read gives a full result.
    error = std::move(error_);
    return std::move(given_);
  }

 private:
  // Splits at the first "=", so "--output=a=b.csv" names --output with the value "a=b.csv". An
  // unknown name stops here. A repeated name is recorded as an error but still read, so its value
  // is consumed rather than kept as a score.
  void ReadOption(std::string_view argument) {
    std::string_view name = argument;
    std::optional<std::string_view> attached;
    if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
      name = argument.substr(0, equals);
      attached = argument.substr(equals + 1);
    }
    const auto rule = std::find_if(std::begin(kRules), std::end(kRules),
                                   [&](const OptionRule& r) { return r.name == name; });
    if (rule == std::end(kRules))
      return Fail("unknown option " + std::string(argument) + " (see --help)");
    const std::size_t index = static_cast<std::size_t>(rule - std::begin(kRules));
    if (seen_[index]) Fail(std::string(name) + " is given twice");
    seen_[index] = true;
    // A flag written with "=" fails, even with an empty value after it; without "=" the flag is
    // set.
    if (rule->flag != nullptr) {
      if (attached) return Fail(std::string(name) + " takes no value");
      given_.*(rule->flag) = true;
      return;
    }
    // A text option takes the attached value, even an empty one ("--sheet=" gives ""), or else the
    // next argument whatever it looks like. So "--output -x" names the file -x.
    if (rule->text != nullptr) {
      if (attached) {
        given_.*(rule->text) = *attached;
      } else if (next_ < arguments_.size()) {
        given_.*(rule->text) = arguments_[next_++];
      } else {
        Fail(std::string(name) + " needs a value");
      }
      return;
    }
    // A value that fails its check leaves the optional empty. Combine may then find another fault,
    // but only this first error is reported.
    const std::optional<double> value = Number(name, attached);
    if (!value) return;
    if (rule->check != nullptr) {
      if (std::string wrong = rule->check(*value); !wrong.empty()) return Fail(std::move(wrong));
    }
    given_.*(rule->number) = *value;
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

  void Fail(std::string why) {
    // Only the first reason is kept, so the report names the earliest mistake in argument order.
    if (error_.empty()) error_ = std::move(why);
  }

  std::span<const std::string_view> arguments_;
  std::string_view system_help_option_;
  std::size_t next_ = 0;
  Given given_;
  // One entry for each rule, in kRules's order, so adding a rule grows the array with it.
  bool seen_[std::size(kRules)] = {};
  std::string error_;
};

// "N" or "N-M": the header's lines, within their bounds.
std::optional<HeaderLines> HeaderLinesOf(std::string_view text) {
  const auto line = [](std::string_view digits) -> std::optional<std::uint32_t> {
    std::uint32_t value = 0;
    // Each side must be one to three decimal digits, with no sign or blanks, which also keeps the
    // value far from overflowing std::uint32_t.
    if (digits.empty() || digits.size() > 3) return std::nullopt;
    for (const char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
  };
  // Without a dash, first is the whole text and last equals it. With a dash, the text after the
  // first dash is the last line, so "2-3-4" fails because "3-4" is not all digits.
  const std::size_t dash = text.find('-');
  const std::optional<std::uint32_t> first = line(text.substr(0, dash));
  const std::optional<std::uint32_t> last =
      dash == std::string_view::npos ? first : line(text.substr(dash + 1));
  if (!first || !last || *first < 1 || *last < *first || *last > kMostHeaderLine ||
      *last - *first >= kMostHeaderRows) {
    return std::nullopt;
  }
  return HeaderLines{*first, *last};
}

// The options of what was given, or the first reason they do not go
// together.
std::string Combine(const Given& given, Options& options) {
  // The checks run in this order and the first that fails is returned, so only the earliest
  // conflict is reported. An empty return means the options are filled in.
  if (given.utf8 && given.shift_jis) return "--utf-8 and --shift-jis cannot be given together";
  // Counts the modes chosen, each as 0 or 1. --batch with --table gives 2 and fails; none gives 0
  // and leaves the dialogue.
  if (int{given.batch} + int{given.table} + int{given.top.has_value()} + int{given.class_mode} +
          int{given.score_for.has_value()} + int{given.sd_for.has_value()} >
      1) {
    return "choose one of --batch, --top, --table, --class, --score-for and --sd-for";
  }
  if (given.score_for) {
    if (!given.mean || !given.sd) return "--score-for needs --mean and --sd";
  } else if (given.sd_for) {
    if (!given.mean || !given.hensachi) return "--sd-for needs --mean and --hensachi";
    if (given.sd) return "--sd goes with --batch or --score-for, not --sd-for";
  } else {
    if (given.mean.has_value() != given.sd.has_value()) return "--mean and --sd go together";
    if (given.mean && !given.batch) return "--mean and --sd go with --batch or --score-for";
  }
  if (given.hensachi && !given.sd_for) return "--hensachi goes with --sd-for";
  // Any of these options outside --class is an error. A text option counts as given even with an
  // empty value, since only has_value is tested.
  const bool class_only = given.summary || given.total || given.sample || given.bom ||
                          given.output || given.separator || given.input_encoding ||
                          given.subjects || given.keep_rows || given.header_row || given.sheet;
  if (class_only && !given.class_mode) {
    return "--summary, --total, --sample, --bom, --output, --separator, --input-encoding, "
           "--subjects, --keep-rows, --header-row and --sheet go with --class";
  }
  // given.top tests has_value, so even --top 0 counts as a scripted mode.
  const bool scripted = given.batch || given.table || given.top;
  if (given.header && !scripted && !given.score_for && !given.sd_for) {
    return "--header goes with --batch, --top, --table, --score-for or --sd-for";
  }
  // --score-for and --sd-for are neither scripted nor --class, so they refuse --people and --exact
  // here.
  if (!scripted && !given.class_mode && (given.people || given.exact)) {
    return "--people and --exact go with --batch, --top, --table or --class";
  }
  if (given.class_mode) {
    ClassSettings& settings = options.class_mode;
    // The non-option arguments name the table. With none, settings.input keeps what ClassSettings
    // starts with; one becomes the input; two or more fail.
    if (given.scores.size() > 1) return "--class reads one table: a file, or - for standard input";
    if (!given.scores.empty()) settings.input = given.scores.front();
    if (given.output) settings.output = *given.output;
    settings.summary = given.summary;
    if (given.separator) {
      if (*given.separator == "comma") {
        settings.table.separator = ',';
      } else if (*given.separator == "tab") {
        settings.table.separator = '\t';
      } else {
        return "--separator takes comma or tab";
      }
    }
    if (given.input_encoding) {
      if (*given.input_encoding == "utf-8") {
        settings.table.encoding = TableEncoding::kUtf8;
      } else if (*given.input_encoding == "shift-jis") {
        settings.table.encoding = TableEncoding::kShiftJis;
      } else {
        return "--input-encoding takes utf-8 or shift-jis";
      }
    }
    if (given.subjects) {
      std::string_view list = *given.subjects;
      // Splits at every comma, so "A,B" gives A and B. An empty name fails, as in "A,,B", with a
      // trailing comma, or with an empty list.
      for (;;) {
        const std::size_t comma = list.find(',');
        settings.analysis.subjects.emplace_back(list.substr(0, comma));
        if (settings.analysis.subjects.back().empty())
          return "--subjects takes names with commas between";
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
      }
    }
    if (given.header_row) {
      const std::optional<HeaderLines> lines = HeaderLinesOf(*given.header_row);
      if (!lines) {
        return "--header-row takes a line N, or lines N-M, from 1 to " +
               std::to_string(kMostHeaderLine) + ", at most " + std::to_string(kMostHeaderRows) +
               " lines";
      }
      settings.table.header = *lines;
    }
    if (given.sheet) {
      // The text goes on as given, a name and a number alike; only an empty one is refused here.
      if (given.sheet->empty()) return "--sheet takes a sheet's name or its number from 1";
      settings.sheet.name = *given.sheet;
    }
    settings.analysis.divisor = given.sample ? Divisor::kSample : Divisor::kPopulation;
    settings.analysis.total = given.total;
    settings.analysis.keep_rows = given.keep_rows;
    settings.results.byte_order_mark = given.bom;
    // The value has passed CheckPeople. The cast drops any fraction, toward zero.
    if (given.people) settings.results.people = static_cast<std::int64_t>(*given.people);
    settings.results.exact = given.exact;
    options.action = Action::kClass;
  }
  // The backward modes return here, so the encoding choice, the scores and the columns are left at
  // their defaults for them. sd or hensachi stays 0 where its mode does not take it.
  if (given.score_for || given.sd_for) {
    options.action = given.score_for ? Action::kScoreFor : Action::kSdFor;
    options.backward_value = given.score_for ? *given.score_for : *given.sd_for;
    options.mean = *given.mean;
    options.sd = given.sd.value_or(0);
    options.hensachi = given.hensachi.value_or(0);
    options.script.header = given.header;
    return "";
  }
  // Both cannot be set here, since they were refused together above. With neither, the encoding
  // stays kFromOutput.
  if (given.utf8) options.encoding = EncodingChoice::kUtf8;
  if (given.shift_jis) options.encoding = EncodingChoice::kShiftJis;
  Columns& columns = options.script.columns;
  // The checks above ensure --sd comes with --mean here, so *given.sd is present whenever
  // given.mean is.
  if (given.mean && given.batch) columns.raw = Columns::Scale{*given.mean, *given.sd};
  if (given.people) columns.people = static_cast<std::int64_t>(*given.people);
  columns.exact = given.exact;
  options.script.header = given.header;
  // The scores are copied as views in every mode that reaches this point, though RunProgram does
  // not pass them to the dialogue.
  options.scores = given.scores;
  // With no mode chosen, the action stays kDialogue.
  if (given.batch) options.action = Action::kBatch;
  if (given.table) options.action = Action::kTable;
  if (given.top) {
    options.action = Action::kTop;
    options.top_target = *given.top;
  }
  return "";
}

}  // namespace

Options ReadOptions(std::span<const std::string_view> arguments,
                    std::string_view system_help_option) {
  // Combine runs only when reading found no mistake. On either failure the partly filled options
  // are reset, so a usage error carries nothing but its text.
  std::string error;
  const Given given = ArgumentReader(arguments, system_help_option).Read(error);
  Options options;
  if (error.empty()) error = Combine(given, options);
  if (!error.empty()) {
    options = Options{};
    options.action = Action::kUsageError;
    options.usage_error = std::move(error);
  }
  // For example "--bogus --help" still gives kHelp, because Read goes on past the mistake and
  // records the help flag.
  if (given.version) options.action = Action::kVersion;
  if (given.help) options.action = Action::kHelp;
  return options;
}

std::string HelpText(std::string_view line_end) {
  return WithLineEnds(kHelp, line_end);
}

std::string VersionText(std::string_view line_end) {
  // DEVIATION_RANK_VERSION must be a string literal, since it is joined to the text at compile
  // time. The result is one line ended by line_end.
  return WithLineEnds("deviation-rank " DEVIATION_RANK_VERSION "\n", line_end);
}

}  // namespace deviation_rank
