// The error classes that end a failed run, each with its fixed message:
//
//   Exception
//   ├── EInOutError            a pending input/output code; the code picks the message
//   └── EExternal              a processor fault
//       └── EMathError
//           ├── EOverflow      "浮動小数点数のオーバーフロー"
//           └── EInvalidOp     "不正な浮動小数点数演算命令"
//
// Each holds the code location of the failure, as an offset from the
// executable's load address. Nothing catches them but the last-chance
// handler (failure_report.h).
#pragma once

#include <cstdint>
#include <string>

#include "console/io_codes.h"
#include "console/texts.h"

namespace deviation_rank {

class Exception {
 public:
  // An error whose message is this text, the same in every encoding.
  Exception(std::string message, std::uintptr_t location)
      : message_(std::move(message)), location_(location) {}
  virtual ~Exception() = default;

  virtual const char* ClassName() const { return "Exception"; }
  // The message as the report writes it in encoding.
  virtual std::string Message(TextEncoding encoding) const;
  std::uintptr_t Location() const { return location_; }

 protected:
  // An error whose message is a stored text (MessageText).
  explicit Exception(std::uintptr_t location) : location_(location) {}

 private:
  std::string message_;
  std::uintptr_t location_;
};

class EInOutError : public Exception {
 public:
  EInOutError(IoCode code, std::uintptr_t location) : Exception(location), code_(code) {}
  const char* ClassName() const override { return "EInOutError"; }
  std::string Message(TextEncoding encoding) const override;
  IoCode Code() const { return code_; }

 private:
  IoCode code_;
};

class EExternal : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const override { return "EExternal"; }
};

class EMathError : public EExternal {
 public:
  using EExternal::EExternal;
  const char* ClassName() const override { return "EMathError"; }
};

class EOverflow : public EMathError {
 public:
  explicit EOverflow(std::uintptr_t location) : EMathError(location) {}
  const char* ClassName() const override { return "EOverflow"; }
  std::string Message(TextEncoding encoding) const override;
};

class EInvalidOp : public EMathError {
 public:
  explicit EInvalidOp(std::uintptr_t location) : EMathError(location) {}
  const char* ClassName() const override { return "EInvalidOp"; }
  std::string Message(TextEncoding encoding) const override;
};

// A stored text as the report writes it: in the system's code page
// (kShiftJis), or in UTF-8.
std::string ReportText(TextId id, TextEncoding encoding);

// The message of an input/output code:
//   InOutErrorMessage(IoCode::kNotANumber, TextEncoding::kUtf8) == "入力値が数値ではありません"
//   InOutErrorMessage(IoCode{32}, TextEncoding::kUtf8)          == "I/O エラー (32)"
std::string InOutErrorMessage(IoCode code, TextEncoding encoding);

// A code location as an offset from the executable's load address.
std::uintptr_t LocationOf(const void* address);

}  // namespace deviation_rank
