// The process's services on Win32: the module's name and load address, the
// ANSI code page, and the last-chance filter.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/platform.h"

namespace deviation_rank {

namespace platform {

std::string ModuleName() {
  char path[MAX_PATH + 1];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // The part after the last backslash; the second byte of a double-byte
  // character is never one.
  std::size_t start = 0;
  for (DWORD i = 0; i < length; ++i) {
    if (IsDBCSLeadByte(static_cast<BYTE>(path[i])) && i + 1 < length) {
      ++i;
    } else if (path[i] == '\\') {
      start = i + 1;
    }
  }
  return std::string(path + start, path + length);
}

std::uintptr_t ModuleBase() {
  return reinterpret_cast<std::uintptr_t>(GetModuleHandleA(nullptr));
}

std::string ToSystemCodePage(std::u8string_view unicode, std::string_view) {
  const auto* utf8 = reinterpret_cast<const char*>(unicode.data());
  const int utf8_length = static_cast<int>(unicode.size());
  const int wide_length = MultiByteToWideChar(CP_UTF8, 0, utf8, utf8_length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, utf8_length, wide.data(), wide_length);
  const int length =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), wide_length, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), wide_length, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

bool IsLeadByte(unsigned char byte) {
  return IsDBCSLeadByte(byte) != 0;
}

namespace {

// The program's own code for an unhandled failure (customer bit set).
constexpr DWORD kFailureCode = 0xE0000001;

// Below the debugger, the top-level filter decides: the program reports.
LONG WINAPI ReportHere(EXCEPTION_POINTERS*) {
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

FailureHandler OfferFailureToPlatform() {
  SetUnhandledExceptionFilter(ReportHere);
  EXCEPTION_RECORD record{};
  record.ExceptionCode = kFailureCode;
  record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
  record.ExceptionAddress = __builtin_return_address(0);
  CONTEXT context{};
  RtlCaptureContext(&context);
  EXCEPTION_POINTERS pointers{&record, &context};
  if (UnhandledExceptionFilter(&pointers) != EXCEPTION_CONTINUE_SEARCH) {
    return FailureHandler::kProgram;
  }
  // A debugger wants it: hand the failure over as an exception of its own.
  RaiseException(kFailureCode, EXCEPTION_NONCONTINUABLE, 0, nullptr);
  return FailureHandler::kPlatform;
}

std::string_view TextLineEnd() {
  return "\r\n";
}

std::string_view SystemHelpOption() {
  return "/?";
}

}  // namespace platform

}  // namespace deviation_rank
