#include "dialogue/dialogue.h"

#include <cmath>

#include "console/console_output.h"
#include "console/io_codes.h"
#include "console/score_input.h"
#include "console/texts.h"
#include "conversion/score_conversion.h"
#include "failure/errors.h"
#include "failure/floating_point_faults.h"
#include "numeric/number_text.h"

double Score = 0;
double TopPercent = 0;

namespace {

// The check after each statement, located just after the statement.
__attribute__((noinline)) void CheckInOut() {
  if (PendingIoCode == IoCode::kNone) return;
  throw EInOutError(TakePendingIoCode(), LocationOf(__builtin_return_address(0)));
}

void WriteText(TextId id) {
  Output.Write(DialogueText(id));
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

void RunDialogue() {
  WriteText(TextId::kTitle);
  Output.WriteLineEnd();
  Output.EndStatement();
  CheckInOut();
  for (;;) {
    Output.WriteLineEnd();
    Output.EndStatement();
    CheckInOut();

    WriteText(TextId::kPrompt);
    Output.EndStatement();
    CheckInOut();

    Score = StoreScore(Input.ReadNumber());
    Input.DiscardLine();
    CheckInOut();

    TopPercent = TopPercentFor(Score);
    CheckFloatingPointFaults();

    WriteText(TextId::kBeforeNumber);
    NumberTextBuffer number;
    Output.Write(NumberText(TopPercent, number));
    WriteText(TextId::kAfterNumber);
    Output.WriteLineEnd();
    Output.EndStatement();
    CheckInOut();

    if (Score == 0) return;  // also -0
  }
}
