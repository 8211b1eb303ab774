/*
 * Builds the error classes' messages from the stored texts. EInOutError looks its code up in a
 * short table, and falls back to the numbered I/O text for any code the table lacks. The
 * floating-point errors take fixed texts, and ReportText chooses between the UTF-8 text and the
 * form for the system code page.
 */
#include "failure/errors.h"

#include "platform/platform.h"

namespace deviation_rank {

namespace {

// The codes with a message of their own; any other says "I/O エラー (code)".
struct CodeMessage {
  IoCode code;
  TextId message;
};
constexpr CodeMessage kCodeMessages[] = {
    {IoCode::kFileNotFound, TextId::kFileNotFound},
    {IoCode::kInvalidFileName, TextId::kInvalidFileName},
    {IoCode::kTooManyOpenFiles, TextId::kTooManyOpenFiles},
    {IoCode::kAccessDenied, TextId::kAccessDenied},
    {IoCode::kReadBeyondEnd, TextId::kReadBeyondEnd},
    {IoCode::kDiskFull, TextId::kDiskFull},
    {IoCode::kNotANumber, TextId::kNotANumber},
};

}  // namespace

std::string ReportText(TextId id, TextEncoding encoding) {
  // In UTF-8 the readable text is used as it stands; otherwise the platform's ToSystemCodePage is
  // given both forms and settles the bytes.
  if (encoding == TextEncoding::kUtf8) return std::string(DialogueText(id, encoding));
  const Text& text = GetText(id);
  return platform::ToSystemCodePage(text.readable, text.shift_jis);
}

std::string InOutErrorMessage(IoCode code, TextEncoding encoding) {
  for (const CodeMessage& entry : kCodeMessages) {
    if (entry.code == code) return ReportText(entry.message, encoding);
  }
  // The one field of "I/O エラー (%d)".
  const std::string format = ReportText(TextId::kIoErrorWithCode, encoding);
  // The decimal code replaces the two bytes of %d. Codes such as 104 (standard input cannot be
  // opened) and any platform code end up here, since kCodeMessages lists neither.
  const std::size_t field = format.find("%d");
  return format.substr(0, field) + std::to_string(static_cast<int>(code)) +
         format.substr(field + 2);
}

std::string Exception::Message(TextEncoding) const {
  return message_;
}

std::string EInOutError::Message(TextEncoding encoding) const {
  return InOutErrorMessage(code_, encoding);
}

std::string EOverflow::Message(TextEncoding encoding) const {
  return ReportText(TextId::kFloatingOverflow, encoding);
}

std::string EInvalidOp::Message(TextEncoding encoding) const {
  return ReportText(TextId::kFloatingInvalid, encoding);
}

std::uintptr_t LocationOf(const void* address) {
  // Subtracting the module base makes the location the same wherever the executable was loaded.
  return reinterpret_cast<std::uintptr_t>(address) - platform::ModuleBase();
}

}  // namespace deviation_rank
