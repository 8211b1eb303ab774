#include "dialogue/dialogue.h"

#include <cmath>

#include "console/console.h"
#include "conversion/answer_memo.h"
#include "conversion/score_conversion.h"
#include "failure/errors.h"
#include "failure/floating_point_faults.h"
#include "numeric/number_text.h"

namespace deviation_rank {

namespace {

// The check after each statement, located just after the statement.
__attribute__((noinline)) void CheckInOut(PendingIoCode& pending) {
  if (!pending.Any()) return;
  throw EInOutError(pending.Take(), LocationOf(__builtin_return_address(0)));
}

// Storing a reading in Score rounds it to double; a finite value beyond the
// double range overflows here, before the rest of its line is discarded.
double StoreScore(const NumberReading& reading) {
  if (reading.status == NumberReading::Status::kOverflow) RaiseOverflow();
  const double stored = StoreDouble(reading.value);
  if (std::isinf(stored) && IsFinite(reading.value)) RaiseOverflow();
  return stored;
}

}  // namespace

void RunDialogue(Console& console) {
  StandardOutput& output = console.output;
  StandardInput& input = console.input;
  const auto write_text = [&](TextId id) { output.Write(console.Text(id)); };
  // The dialogue's two values: the score read in the current cycle, and its
  // top percentage.
  double Score = 0;
  double TopPercent = 0;
  AnswerMemo memo;  // a repeated score's answer

  write_text(TextId::kTitle);
  output.WriteLineEnd();
  output.EndStatement();
  CheckInOut(console.pending);
  for (;;) {
    output.WriteLineEnd();
    output.EndStatement();
    CheckInOut(console.pending);

    write_text(TextId::kPrompt);
    output.EndStatement();
    CheckInOut(console.pending);

    Score = StoreScore(input.ReadNumber());
    input.DiscardLine();
    CheckInOut(console.pending);

    TopPercent = memo.TopPercentFor(Score);
    CheckFloatingPointFaults();

    write_text(TextId::kBeforeNumber);
    NumberTextBuffer number;
    output.Write(NumberText(TopPercent, number));
    write_text(TextId::kAfterNumber);
    output.WriteLineEnd();
    output.EndStatement();
    CheckInOut(console.pending);

    if (Score == 0) return;  // also -0
  }
}

}  // namespace deviation_rank
