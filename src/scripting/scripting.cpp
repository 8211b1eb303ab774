#include "scripting/scripting.h"

#include <cstdint>
#include <string>

#include "calculator/calculator.h"
#include "console/input_buffer.h"
#include "conversion/answer_memo.h"
#include "conversion/score_conversion.h"
#include "platform/platform.h"
#include "scripting/block_output.h"

namespace deviation_rank {

namespace {

constexpr int kAllAnswered = 0;
constexpr int kSomeNotAnswered = 1;
constexpr std::size_t kShownTokenBytes = 40;  // a longer token is shown cut, with "..."

// A message that may quote the input's bytes, which go out as they came.
void WriteError(platform::Streams& streams, std::string_view text) {
  platform::WriteErrorLine(streams, text);
}

std::string_view Why(ScoreReading::Status status) {
  switch (status) {
    case ScoreReading::Status::kNotANumber: return "not a number";
    case ScoreReading::Status::kTooLarge: return "too large for a double";
    case ScoreReading::Status::kInfinite: return "infinite";
    case ScoreReading::Status::kNumber: break;
  }
  return "";
}

// Where a token came from: "argument 2", "line 7".
struct Source {
  std::string_view kind;
  std::int64_t number;
};

// Answers one token, its row appended to the output in place; where it
// cannot be answered, says so on standard error as "<where>: <why>: <token>"
// and returns false.
bool Answer(platform::Streams& streams, BlockOutput& output, std::string_view token, Source where,
            const Columns& columns, AnswerMemo& memo) {
  const ScoreReading reading = ReadScore(token);
  std::optional<ScoreReading::Status> failure;
  if (reading.status != ScoreReading::Status::kNumber) {
    failure = reading.status;
  } else {
    failure = AppendRow(output.Buffer(), token, reading.value, columns, &memo);
    if (!failure) output.Appended();
  }
  if (!failure) return true;
  std::string shown(token.substr(0, kShownTokenBytes));
  if (token.size() > kShownTokenBytes) shown += "...";
  WriteError(streams, std::string(where.kind) + " " + std::to_string(where.number) + ": " +
                          std::string(Why(*failure)) + ": " + shown);
  return false;
}

// Standard input as lines, read in large blocks: the first token of each
// line that has one.
class LineTokens {
 public:
  explicit LineTokens(platform::Streams& streams) : input_(streams, storage_) {}

  // The next line's first token, or false at the end of the input; line is
  // the line's number, from 1. Lines without a token are passed over. The
  // token is seen in place where it lies whole in the buffer, and copied
  // otherwise; it holds until the next call.
  bool Next(std::string_view& token, std::int64_t& line) {
    for (;;) {
      copied_.clear();
      token = {};
      bool started = false;     // the line has a byte
      bool past_token = false;  // the rest of the line is ignored
      bool in_place = false;    // token points into the buffer
      int byte = -1;
      // The line's bytes, a buffered stretch at a time: up to its end, or
      // the buffer's, scanned in place.
      while (Peek() >= 0) {
        const std::string_view stretch = input_.Buffered();
        std::size_t end = 0;  // the first CR or LF: a plain loop, where find_first_of
                              // would search the pair for every byte
        while (end < stretch.size() && stretch[end] != '\n' && stretch[end] != '\r') ++end;
        const bool line_ends = end < stretch.size();
        const std::string_view part = stretch.substr(0, end);
        started = started || !part.empty();
        for (std::size_t i = 0; i < part.size() && !past_token; ++i) {
          if (static_cast<unsigned char>(part[i]) > kLastBlank) {
            // The token's bytes up to the next blank, at once.
            std::size_t stop = i;
            while (stop < part.size() && static_cast<unsigned char>(part[stop]) > kLastBlank)
              ++stop;
            if (token.empty() && (stop < part.size() || line_ends)) {
              token = part.substr(i, stop - i);  // whole here: ends before the stretch does
              in_place = true;
            } else {
              copied_.append(part, i, stop - i);
              token = copied_;
            }
            i = stop - 1;
          } else if (!token.empty()) {
            past_token = true;
          }
        }
        if (!line_ends) {
          // The buffer is refilled: a token that runs to its end is kept.
          if (in_place) {
            copied_.assign(token);
            token = copied_;
            in_place = false;
          }
          input_.Skip(stretch.size());
          continue;
        }
        input_.Skip(end + 1);
        byte = static_cast<unsigned char>(stretch[end]);
        break;
      }
      if (byte < 0 && !started) return false;
      if (byte == '\r' && input_.Buffered().empty() && in_place) {
        copied_.assign(token);  // looking past the CR refills the buffer
        token = copied_;
      }
      if (byte == '\r' && Peek() == '\n') Take();
      ++line_;
      if (!token.empty()) {
        line = line_;
        return true;
      }
      if (byte < 0) return false;
    }
  }

  // The code of a failed read, or kNoError.
  int error() const { return error_; }

 private:
  // The next byte, or -1 at the end; a failed open or read ends the input,
  // a failed read with its code kept.
  int Peek() {
    const int byte = input_.Peek();
    if (byte == InputBuffer::kEnd && input_.failure() != InputBuffer::Failure::kNone) {
      if (input_.failure() == InputBuffer::Failure::kRead) error_ = input_.error_code();
      input_.End();
    }
    return byte;
  }
  int Take() {
    const int byte = Peek();
    if (byte >= 0) input_.Take();
    return byte;
  }

  unsigned char storage_[1 << 16] = {};
  InputBuffer input_;
  std::string copied_;  // a token that does not lie whole in the buffer
  std::int64_t line_ = 0;
  int error_ = platform::kNoError;
};

int Finish(platform::Streams& streams, BlockOutput& output, bool all_answered) {
  if (!output.Flush()) {
    WriteError(streams, "standard output did not take the answers");
    return kSomeNotAnswered;
  }
  return all_answered ? kAllAnswered : kSomeNotAnswered;
}

}  // namespace

int RunBatch(const ScriptSettings& settings, std::span<const std::string_view> scores,
             platform::Streams& streams) {
  BlockOutput output(streams);
  AnswerMemo memo;  // a repeated score's answer
  if (settings.header) output.Append(HeaderLine(settings.columns));
  bool all_answered = true;
  if (!scores.empty()) {
    for (std::size_t i = 0; i < scores.size(); ++i) {
      all_answered &=
          Answer(streams, output, scores[i], {"argument", static_cast<std::int64_t>(i + 1)},
                 settings.columns, memo);
    }
    return Finish(streams, output, all_answered);
  }
  LineTokens lines(streams);
  std::string_view token;
  std::int64_t line = 0;
  while (lines.Next(token, line)) {
    all_answered &= Answer(streams, output, token, {"line", line}, settings.columns, memo);
  }
  if (lines.error() != platform::kNoError) {
    WriteError(streams,
               "standard input could not be read (error " + std::to_string(lines.error()) + ")");
    all_answered = false;
  }
  return Finish(streams, output, all_answered);
}

int RunTop(const ScriptSettings& settings, double target, platform::Streams& streams) {
  BlockOutput output(streams);
  Columns columns = settings.columns;
  columns.raw.reset();
  if (settings.header) output.Append(HeaderLine(columns, "hensachi"));
  const std::optional<ScoreAndAnswer> found = LowestScoreForTopPercent(target);
  if (!found) {
    NumberTextBuffer low;
    NumberTextBuffer high;
    WriteError(streams, "no hensachi from " +
                            std::string(AnswerText(ScoreOfHundredths(kLookupLowest), low)) +
                            " to " +
                            std::string(AnswerText(ScoreOfHundredths(kLookupHighest), high)) +
                            " is answered with that percentage or less");
    return Finish(streams, output, false);
  }
  NumberTextBuffer buffer;
  std::string row;
  AppendRow(row, AnswerText(found->score, buffer), found->score, columns);
  output.Append(row);
  return Finish(streams, output, true);
}

std::string NoAnswerText(NoAnswer why, std::string_view what) {
  switch (why) {
    case NoAnswer::kSdNotAboveZero: return "--sd must be above 0";
    case NoAnswer::kAnySdFits: return "a hensachi of 50 fits any sd: the score is the mean";
    case NoAnswer::kNoSdFits: return "no sd above 0 gives that score that hensachi";
    case NoAnswer::kBeyondDoubles:
      return "the " + std::string(what) + " leaves the range of a double";
    case NoAnswer::kPeopleOutOfRange:
      return "--people takes a whole number from 1 to " + std::to_string(kMostPeople);
  }
  return {};
}

namespace {

// One row of working backwards: the given value and the one found, with
// the header's names; or, where none is found, why not.
int AnswerBackwards(const ScriptSettings& settings, std::string_view header, double given,
                    const Outcome& found, std::string_view what, platform::Streams& streams) {
  BlockOutput output(streams);
  if (settings.header) output.Append(header);
  if (!found.ok()) {
    WriteError(streams, NoAnswerText(*found.refused, what));
    return Finish(streams, output, false);
  }
  NumberTextBuffer first;
  NumberTextBuffer second;
  output.Append(std::string(AnswerText(given, first)) + "\t" +
                std::string(AnswerText(found.value, second)) + "\n");
  return Finish(streams, output, true);
}

}  // namespace

int RunScoreFor(const ScriptSettings& settings, double hensachi, double mean, double sd,
                platform::Streams& streams) {
  return AnswerBackwards(settings, "hensachi\traw_score\n", hensachi,
                         RawScoreFor(hensachi, mean, sd), "raw score", streams);
}

int RunSdFor(const ScriptSettings& settings, double raw, double mean, double hensachi,
             platform::Streams& streams) {
  return AnswerBackwards(settings, "raw_score\tsd\n", raw, SdFor(raw, mean, hensachi), "sd",
                         streams);
}

int RunTable(const ScriptSettings& settings, platform::Streams& streams) {
  constexpr int kFirst = 20;
  constexpr int kLast = 80;
  constexpr int kStep = 5;
  BlockOutput output(streams);
  Columns columns = settings.columns;
  columns.raw.reset();
  if (settings.header) output.Append(HeaderLine(columns, "hensachi"));
  for (int score = kFirst; score <= kLast; score += kStep) {
    std::string row;
    AppendRow(row, std::to_string(score), score, columns);
    output.Append(row);
  }
  return Finish(streams, output, true);
}

}  // namespace deviation_rank
