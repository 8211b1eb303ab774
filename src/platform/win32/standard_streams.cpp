// The standard streams on Win32: the standard handles with GetStdHandle,
// GetFileType, ReadFile and WriteFile, and codes from GetLastError. A
// front-end with streams of its own links its own file in place of this one.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/platform.h"

namespace platform {
namespace {

bool Usable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

HANDLE input_handle = nullptr;
HANDLE output_handle = nullptr;

int WriteAll(HANDLE handle, const unsigned char* bytes, std::size_t count) {
  while (count > 0) {
    DWORD written = 0;
    if (!WriteFile(handle, bytes, static_cast<DWORD>(count), &written, nullptr)) {
      return static_cast<int>(GetLastError());
    }
    if (written == 0) return ERROR_WRITE_FAULT;
    bytes += written;
    count -= written;
  }
  return kNoError;
}

}  // namespace

bool OpenStandardInput() {
  input_handle = GetStdHandle(STD_INPUT_HANDLE);
  return Usable(input_handle);
}

ReadResult ReadStandardInput(unsigned char* buffer, std::size_t capacity) {
  DWORD got = 0;
  if (!ReadFile(input_handle, buffer, static_cast<DWORD>(capacity), &got, nullptr)) {
    const DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE) return {0, true, kNoError};
    return {0, false, static_cast<int>(error)};
  }
  if (got == 0) return {0, true, kNoError};
  return {got, false, kNoError};
}

OpenResult OpenStandardOutput() {
  output_handle = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!Usable(output_handle)) return {false, OutputKind::kOther, kNoError};
  switch (GetFileType(output_handle)) {
    case FILE_TYPE_CHAR: return {true, OutputKind::kConsole, kNoError};
    case FILE_TYPE_UNKNOWN: {
      const DWORD error = GetLastError();
      CloseHandle(output_handle);
      return {false, OutputKind::kOther, static_cast<int>(error)};
    }
    default: return {true, OutputKind::kOther, kNoError};
  }
}

int WriteStandardOutput(const unsigned char* bytes, std::size_t count) {
  return WriteAll(output_handle, bytes, count);
}

bool StandardOutputIsUtf8Terminal() {
  return false;
}

void WriteStandardError(std::string_view bytes) {
  const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  if (Usable(handle)) {
    WriteAll(handle, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  }
}

}  // namespace platform
