// Why a workbook was refused: a format this program does not read (named,
// with how to save the file in one it does), a damaged or oversized file, or
// a sheet not found. In English, UTF-8; the place, where there is one, is the
// sheet's cell as a spreadsheet names it.
#pragma once

#include <string>

#include "failure/errors.h"

namespace deviation_rank {

class EWorkbookError : public Exception {
 public:
  explicit EWorkbookError(std::string why) : Exception("", 0), why_(std::move(why)) {}
  const char* ClassName() const override { return "EWorkbookError"; }
  std::string Message(TextEncoding) const override { return why_; }

 private:
  std::string why_;
};

}  // namespace deviation_rank
