// The conventions of a system whose texts are the program's own Shift-JIS
// bytes, with no code page of its own to convert to and no last-chance filter
// of its own: POSIX systems and the web page (Windows has its ANSI code page
// and its filter, in win32/process.cpp).
#include "platform/platform.h"

namespace platform {

std::string ToSystemCodePage(std::u8string_view, std::string_view shift_jis) {
  return std::string(shift_jis);
}

// Shift-JIS (code page 932): 0x81 to 0x9F and 0xE0 to 0xFC open a pair.
bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

FailureHandler OfferFailureToPlatform() {
  return FailureHandler::kProgram;
}

std::string_view TextLineEnd() {
  return "\n";
}

std::string_view SystemHelpOption() {
  return "";
}

}  // namespace platform
