// The program's Japanese texts. Each is kept readable, as UTF-8, beside the
// Shift-JIS (code page 932) bytes that the program writes; the bytes are
// produced from the readable text by tools/gen_tables.py and checked by the
// tests. With --utf-8 the program writes the readable text itself instead.
#pragma once

#include <string_view>

#include "text/encoding.h"

namespace deviation_rank {

enum class TextId {
  kTitle,
  kPrompt,
  kBeforeNumber,
  kAfterNumber,
  kFileNotFound,
  kInvalidFileName,
  kTooManyOpenFiles,
  kAccessDenied,
  kReadBeyondEnd,
  kDiskFull,
  kNotANumber,
  kIoErrorWithCode,
  kFloatingOverflow,
  kFloatingInvalid,
  kReportFormat,
};

struct Text {
  TextId id;
  std::u8string_view readable;
  std::string_view shift_jis;
};

const Text& GetText(TextId id);

// The encoding the program writes its texts in (text/encoding.h) is one
// setting for a run, chosen from the command line before anything is
// written.

// The bytes of a dialogue text in an encoding, written unchanged.
std::string_view DialogueText(TextId id, TextEncoding encoding);

}  // namespace deviation_rank
