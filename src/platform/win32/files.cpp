// Files on Win32 through the wide-character calls, so that a path in any
// script works whatever the ANSI code page: CreateFileW, ReadFile,
// WriteFile, MoveFileExW, and GetFileInformationByHandle's volume and file
// index for telling whether two paths name one file.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace deviation_rank {

namespace platform {
namespace {

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

// Wide text in a code page's bytes (CP_UTF8 or CP_ACP).
std::string Narrow(std::wstring_view wide, UINT code_page) {
  if (wide.empty()) return {};
  const int length = WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()), out.data(), length,
                      nullptr, nullptr);
  return out;
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

}  // namespace

int ReadWholeFile(std::string_view path, std::size_t limit, std::string& bytes) {
  const Handle file(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return static_cast<int>(GetLastError());
  bytes.clear();
  char buffer[1 << 16];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) {
      return static_cast<int>(GetLastError());
    }
    if (got == 0) break;
    if (bytes.size() + got > limit) return kFileTooLarge;
    bytes.append(buffer, got);
  }
  return kNoError;
}

int WriteWholeFile(std::string_view path, std::string_view bytes) {
  const std::wstring target = Wide(path);
  const std::wstring temporary = target + L".tmp" + std::to_wstring(GetCurrentProcessId());
  {
    const Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return static_cast<int>(GetLastError());
    while (!bytes.empty()) {
      DWORD put = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
      if (!WriteFile(file.get(), bytes.data(), chunk, &put, nullptr) || put == 0) {
        const int error = static_cast<int>(GetLastError());
        DeleteFileW(temporary.c_str());
        return error != 0 ? error : ERROR_WRITE_FAULT;
      }
      bytes.remove_prefix(put);
    }
    if (!FlushFileBuffers(file.get())) {
      const int error = static_cast<int>(GetLastError());
      DeleteFileW(temporary.c_str());
      return error;
    }
  }
  if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    const int error = static_cast<int>(GetLastError());
    DeleteFileW(temporary.c_str());
    return error;
  }
  return kNoError;
}

bool SameFile(std::string_view a, std::string_view b) {
  BY_HANDLE_FILE_INFORMATION first{};
  BY_HANDLE_FILE_INFORMATION second{};
  const auto info = [](std::string_view path, BY_HANDLE_FILE_INFORMATION& out) {
    const Handle file(CreateFileW(Wide(path).c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.valid() && GetFileInformationByHandle(file.get(), &out);
  };
  return info(a, first) && info(b, second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

std::string SystemText(std::string_view utf8) {
  return Narrow(Wide(utf8), CP_ACP);
}

std::vector<std::string> Utf8Arguments(int count, wchar_t** arguments) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(Narrow(arguments[i], CP_UTF8));
  return out;
}

}  // namespace platform

}  // namespace deviation_rank
