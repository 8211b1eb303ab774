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
// a multiplication, a comparison and, once the slots outgrow the cache, a
// wait on memory. So where scores hardly repeat the memo steps aside: after
// a window of kWindow lookups with fewer than kFewHits hits, the next kPause
// scores are converted without it, and then it tries again.
#pragma once

#include <cstdint>
#include <vector>

namespace deviation_rank {

class AnswerMemo {
 public:
  static constexpr int kSlotBits = 16;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;  // 1 MiB of slots
  static constexpr int kWindow = 4096;  // lookups counted before the hits are judged
  static constexpr int kFewHits = kWindow / 16;
  static constexpr int kPause = 15 * kWindow;  // scores passed by after a poor window

  // TopPercentFor(score), from memory where the same score came before.
  double TopPercentFor(double score);

 private:
  struct Slot {
    std::uint64_t key;
    double answer;
  };
  std::vector<Slot> slots_;  // made at the first use
  int looked_ = 0;           // lookups in this window
  int hits_ = 0;             // hits in this window
  int paused_ = 0;           // scores still to pass by the memo
};

}  // namespace deviation_rank
