// The reference for the number text: a double's exact decimal expansion
// (glibc's printf writes it exactly), rounded half away from zero to 2
// decimals. Shared by the unit tests and the number-text fuzzer.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

using namespace deviation_rank;

// Between 1 and 100 the text is the exact value of the double rounded half
// away from zero to 2 decimals; below 1 also, but for doubles within 5e-18 of
// a tie, which count as the tie. For magnitudes below 100.
inline std::string ExactRounding(double value) {
  char exact[128];
  std::snprintf(exact, sizeof exact, "%.70f", std::fabs(value));  // exact in glibc
  std::string s(exact);
  const std::size_t point = s.find('.');
  const bool up = s[point + 3] >= '5';
  std::string kept = s.substr(0, point + 3);
  if (up) {
    std::size_t i = kept.size();
    while (i-- > 0) {
      if (kept[i] == '.') continue;
      if (kept[i] != '9') {
        ++kept[i];
        break;
      }
      kept[i] = '0';
      if (i == 0) kept.insert(0, "1");
    }
  }
  if (std::signbit(value)) kept.insert(0, "-");
  if (kept.size() < 5) kept.insert(0, 5 - kept.size(), ' ');
  return kept;
}

inline bool NearTie(double value) {
  const double scaled = std::fabs(value) * 100;
  return std::fabs(scaled - std::floor(scaled) - 0.5) < 1e-12;
}
