// A bounded memo of the conversion's answers, keyed by the score's bits:
// where scores repeat (a class's whole-number marks, a file of answers
// typed to two decimals), a repeated score's answer is looked up instead of
// integrated again. The answer, and any floating-point fault, is the same as
// TopPercentFor's: a score is remembered only once its conversion has run,
// and an infinite score, the one that faults, ends the run before it is.
//
//   AnswerMemo memo;
//   memo.TopPercentFor(70) == TopPercentFor(70)
//   memo.TopPercentFor(70) == TopPercentFor(70)      (the second from memory)
//
// Direct-mapped: kSlots answers, the latest score of each slot; a miss costs
// a multiplication and a comparison beside the integral's hundred densities.
#pragma once

#include <cstdint>
#include <vector>

class AnswerMemo {
 public:
  static constexpr int kSlotBits = 16;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;  // 1 MiB of slots

  // TopPercentFor(score), from memory where the same score came before.
  double TopPercentFor(double score);

 private:
  struct Slot {
    std::uint64_t key;
    double answer;
  };
  std::vector<Slot> slots_;  // made at the first use
};
