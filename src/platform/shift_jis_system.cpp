// The conventions of a system whose texts are the program's own Shift-JIS
// bytes, with no code page of its own to convert to and no last-chance filter
// of its own: POSIX systems and the web page (Windows has its ANSI code page
// and its filter, in win32/process.cpp).
#include "platform/platform.h"
#include "text/shift_jis.h"

namespace deviation_rank {

namespace platform {

std::string ToSystemCodePage(std::u8string_view, std::string_view shift_jis) {
  return std::string(shift_jis);
}

bool IsLeadByte(unsigned char byte) {
  return IsShiftJisLead(byte);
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

}  // namespace deviation_rank
