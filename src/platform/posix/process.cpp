// The process's services on POSIX: the executable's name from
// /proc/self/exe and its load address from the linker, Shift-JIS as the
// system's code page, and no last-chance filter of the system's own.
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

extern "C" const char __executable_start[];  // provided by the linker

namespace platform {

std::string ModuleName() {
  std::string path;
  char buffer[4096];
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length > 0) {
    path.assign(buffer, static_cast<std::size_t>(length));
  } else if (program_invocation_name != nullptr) {
    path = program_invocation_name;
  }
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::uintptr_t ModuleBase() {
  return reinterpret_cast<std::uintptr_t>(__executable_start);
}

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
