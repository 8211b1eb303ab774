#include "conversion/answer_memo.h"

#include <bit>

#include "conversion/score_conversion.h"

namespace deviation_rank {

namespace {

// No score read has these bits: they are a NaN's.
constexpr std::uint64_t kEmpty = ~std::uint64_t{0};

}  // namespace

double AnswerMemo::TopPercentFor(double score) {
  if (paused_ > 0) {
    --paused_;
    return deviation_rank::TopPercentFor(score);
  }
  if (++looked_ == kWindow) {
    if (hits_ < kFewHits) paused_ = kPause;
    looked_ = 0;
    hits_ = 0;
  }
  if (slots_.empty()) slots_.assign(kSlots, Slot{kEmpty, 0});
  const std::uint64_t key = std::bit_cast<std::uint64_t>(score);
  // Fibonacci hashing: the top bits of the key times 2^64 / phi.
  Slot& slot = slots_[(key * 0x9E3779B97F4A7C15) >> (64 - kSlotBits)];
  if (slot.key == key) {
    ++hits_;
    return slot.answer;
  }
  const double answer = deviation_rank::TopPercentFor(score);
  slot = {key, answer};
  return answer;
}

}  // namespace deviation_rank
