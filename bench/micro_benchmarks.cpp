// Micro benchmarks of the numeric code: the exponential, the density, one
// whole conversion (on 1,024 arguments over and over, and on 2^20 distinct
// ones), the number text and the number reader.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "conversion/score_conversion.h"
#include "failure/floating_point_faults.h"
#include "numeric/extended_exp.h"
#include "numeric/number_reader.h"
#include "numeric/number_text.h"

using namespace deviation_rank;

namespace {

template <typename T, typename Distribution>
std::vector<T> Samples(Distribution distribution) {
  std::mt19937_64 random(42);
  std::vector<T> samples(1024);
  for (T& sample : samples) sample = distribution(random);
  return samples;
}

void BM_ExtendedExp(benchmark::State& state) {
  const auto arguments = Samples<Extended>(std::uniform_real_distribution<Extended>(-40, 0));
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ExtendedExp(arguments[i++ & 1023]));
}
BENCHMARK(BM_ExtendedExp);

void BM_NormalDensity(benchmark::State& state) {
  const auto arguments = Samples<double>(std::uniform_real_distribution<double>(-9, 9));
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(NormalDensity(arguments[i++ & 1023]));
}
BENCHMARK(BM_NormalDensity);

void BM_AreaFromMean(benchmark::State& state) {
  const auto arguments = Samples<double>(std::uniform_real_distribution<double>(-15, 15));
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(AreaFromMean(arguments[i++ & 1023]));
}
BENCHMARK(BM_AreaFromMean);

// A new argument every time: 2^20 distinct standardised scores from low to
// high, as a batch of distinct scores brings them.
void AreaFromMeanOnDistinct(benchmark::State& state, unsigned seed, double low, double high) {
  constexpr std::size_t kCount = std::size_t{1} << 20;
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> distribution(low, high);
  std::vector<double> arguments(kCount);
  for (double& argument : arguments) argument = distribution(random);
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(AreaFromMean(arguments[i++ & (kCount - 1)]));
}

// Scores from -50 to 150.
void BM_AreaFromMeanDistinct(benchmark::State& state) {
  AreaFromMeanOnDistinct(state, 43, -10, 10);
}
BENCHMARK(BM_AreaFromMeanDistinct);

// Scores from 20 to 80, where a class's results mostly lie.
void BM_AreaFromMeanMiddle(benchmark::State& state) {
  AreaFromMeanOnDistinct(state, 44, -3, 3);
}
BENCHMARK(BM_AreaFromMeanMiddle);

void BM_NumberText(benchmark::State& state) {
  const auto values = Samples<double>(std::uniform_real_distribution<double>(-1, 101));
  std::size_t i = 0;
  NumberTextBuffer buffer;
  for (auto _ : state) benchmark::DoNotOptimize(NumberText(values[i++ & 1023], buffer));
}
BENCHMARK(BM_NumberText);

void BM_ReadNumber(benchmark::State& state) {
  std::vector<std::string> tokens;
  for (double value : Samples<double>(std::uniform_real_distribution<double>(-50, 150))) {
    tokens.push_back(std::to_string(value));
  }
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ReadNumber(tokens[i++ & 1023]));
}
BENCHMARK(BM_ReadNumber);

}  // namespace

// The floating-point unit is set as the program sets it.
int main(int argc, char** argv) {
  if (!SetFloatingPointSettings()) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
