// The memo of answers: every answer is the conversion's own, bit for bit,
// whether it comes from memory or not, through collisions and repeats, while
// it steps aside and after, 0 and -0 each their own.
#include "conversion/answer_memo.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <vector>

#include "conversion/score_conversion.h"

using namespace deviation_rank;

namespace {

TEST(AnswerMemo, EveryAnswerIsTheConversions) {
  AnswerMemo memo;
  std::mt19937_64 random(28);
  std::uniform_real_distribution<double> wide(-200, 300);
  // Few distinct scores, many repeats; then many more scores than slots,
  // where the memo steps aside; then repeats again, where it comes back.
  std::vector<double> repeated(500);
  for (double& score : repeated) score = std::round(wide(random) * 100) / 100;
  for (int i = 0; i < 300000; ++i) {
    const bool repeating = i < 100000 || i >= 200000;
    const double score = repeating ? repeated[random() % repeated.size()] : wide(random);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(memo.TopPercentFor(score)),
              std::bit_cast<std::uint64_t>(TopPercentFor(score)))
        << score;
  }
  for (const double score : {0.0, -0.0, 0.0, 70.0, -0.0}) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(memo.TopPercentFor(score)),
              std::bit_cast<std::uint64_t>(TopPercentFor(score)))
        << score;
  }
}

}  // namespace
