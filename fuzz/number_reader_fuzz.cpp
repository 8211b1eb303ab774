// Fuzzes the number reader with any bytes as a token. Properties: it never
// crashes; it calls a token "not a number" exactly when the token breaks the
// accepted form, told here by a matcher of its own; a token without a
// nonzero digit reads as a signed zero, or infinity from a scale of 5120 on;
// and wherever both round just once (at most 19 significant digits and a
// decimal scale of at most 27 either way), its value is the correctly rounded
// one of strtold.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "numeric/number_reader.h"

using namespace deviation_rank;

namespace {

struct Form {
  bool valid = false;
  std::string integer;   // digits before the point
  std::string fraction;  // digits after it
  bool negative_exponent = false;
  std::string exponent;  // digits of the exponent
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// [+-]? digits* ( . digits* )? ( [eE] [+-]? digits+ )?
Form Match(const std::string& token) {
  Form form;
  std::size_t i = 0;
  const auto digits = [&](std::string& out) {
    while (i < token.size() && IsDigit(token[i])) out += token[i++];
  };
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  digits(form.integer);
  if (i < token.size() && token[i] == '.') {
    ++i;
    digits(form.fraction);
  }
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
      form.negative_exponent = token[i++] == '-';
    }
    digits(form.exponent);
    if (form.exponent.empty()) return form;
  }
  // A lone sign is not a number; "." and "e5" are.
  const bool sign_only = token.size() == 1 && (token[0] == '+' || token[0] == '-');
  form.valid = i == token.size() && !token.empty() && !sign_only;
  return form;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A token holds bytes 33 to 255 only; it ends at the first other byte.
  std::string token;
  for (std::size_t i = 0; i < size && data[i] > 32; ++i) token += static_cast<char>(data[i]);
  if (token.empty()) return 0;
  const NumberReading reading = ReadNumber(token);
  const Form form = Match(token);
  if ((reading.status == NumberReading::Status::kNotANumber) == form.valid) std::abort();
  if (!form.valid) return 0;

  // The decimal scale: the written exponent less the digits after the point,
  // held at +-10^7 (far beyond the +-5120 where the reading saturates).
  std::string exponent = form.exponent;
  exponent.erase(0, exponent.find_first_not_of('0'));
  const long written = exponent.size() > 7 ? 10000000L : exponent.empty() ? 0 : std::stol(exponent);
  const long scale =
      (form.negative_exponent ? -written : written) - static_cast<long>(form.fraction.size());
  const bool negative = token[0] == '-';

  std::string significant = form.integer + form.fraction;
  significant.erase(0, significant.find_first_not_of('0'));
  if (significant.empty()) {
    // Zero digits, or none: zero, but infinity from a scale of 5120 on.
    const long double zero_value = scale >= 5120 ? HUGE_VALL : 0.0L;
    if (reading.status != NumberReading::Status::kNumber ||
        reading.value != (negative ? -zero_value : zero_value) ||
        std::signbit(reading.value) != negative) {
      std::abort();
    }
    return 0;
  }
  if (significant.size() > 19 || scale < -27 || scale > 27) return 0;
  const long double expected = std::strtold(token.c_str(), nullptr);
  if (reading.status != NumberReading::Status::kNumber || reading.value != expected) std::abort();
  return 0;
}
