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

// Converts UTF-8 to UTF-16 in two calls: the first measures the length, and the second fills a
// string of exactly that size.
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

// Owns one handle and closes it when it goes out of scope, so each early return below leaves no
// handle open. Copying is deleted so that no handle is closed twice.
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

// Reads in 64 KiB ReadFile calls until one delivers no bytes. The size is checked before each
// append, so a file of exactly limit bytes is read and one byte more gives kFileTooLarge.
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

struct WholeFile::System {
  std::wstring target;
  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
};

WholeFile::WholeFile(std::string_view path) : system_(new System) {
  system_->target = Wide(path);
  // The temporary sits beside the target and carries the process id, so two processes writing one
  // target use different files: data.csv becomes data.csv.tmp1234.
  system_->temporary = system_->target + L".tmp" + std::to_wstring(GetCurrentProcessId());
  // CREATE_ALWAYS overwrites a leftover temporary of the same name. Share mode 0 keeps other
  // openers out until the handle is closed.
  system_->file = CreateFileW(system_->temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (system_->file == INVALID_HANDLE_VALUE) error_ = static_cast<int>(GetLastError());
}

WholeFile::~WholeFile() {
  if (system_->file != INVALID_HANDLE_VALUE) {  // unfinished: nothing is left
    CloseHandle(system_->file);
    DeleteFileW(system_->temporary.c_str());
  }
  delete system_;
}

int WholeFile::Write(std::string_view bytes) {
  while (error_ == kNoError && !bytes.empty()) {
    DWORD put = 0;
    // Each call takes at most 1 MiB, which keeps the size within the DWORD that WriteFile takes.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    if (!WriteFile(system_->file, bytes.data(), chunk, &put, nullptr) || put == 0) {
      const int error = static_cast<int>(GetLastError());
      // A call that reports success yet writes nothing would loop forever, so it ends the write.
      // With no system code, it is recorded as ERROR_WRITE_FAULT so that error_ stays nonzero.
      error_ = error != 0 ? error : ERROR_WRITE_FAULT;
      break;
    }
    bytes.remove_prefix(put);
  }
  return error_;
}

int WholeFile::Finish() {
  if (error_ != kNoError) return error_;
  const HANDLE file = system_->file;
  // Clearing the handle first means the destructor leaves the file alone. On a failure below,
  // Finish deletes the temporary itself.
  system_->file = INVALID_HANDLE_VALUE;
  if (!FlushFileBuffers(file)) error_ = static_cast<int>(GetLastError());
  CloseHandle(file);
  // MOVEFILE_REPLACE_EXISTING lets the finished file replace an existing target instead of
  // failing.
  if (error_ == kNoError && !MoveFileExW(system_->temporary.c_str(), system_->target.c_str(),
                                         MOVEFILE_REPLACE_EXISTING)) {
    error_ = static_cast<int>(GetLastError());
  }
  if (error_ != kNoError) DeleteFileW(system_->temporary.c_str());
  return error_;
}

bool SameFile(std::string_view a, std::string_view b) {
  BY_HANDLE_FILE_INFORMATION first{};
  BY_HANDLE_FILE_INFORMATION second{};
  const auto info = [](std::string_view path, BY_HANDLE_FILE_INFORMATION& out) {
    // Access 0 asks only for the file's information, and sharing every mode lets this open files
    // that others hold open.
    const Handle file(CreateFileW(Wide(path).c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.valid() && GetFileInformationByHandle(file.get(), &out);
  };
  // The paths are one file when the volume serial and both halves of the file index match. A path
  // that cannot be opened makes the answer false.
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
