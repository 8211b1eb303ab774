// The standard streams on Win32: the standard handles with GetStdHandle,
// GetFileType, ReadFile and WriteFile, and codes from GetLastError.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/platform.h"

namespace deviation_rank {

namespace platform {
namespace {

// A handle is usable only when it is neither null (no standard handle attached) nor
// INVALID_HANDLE_VALUE (the lookup failed).
bool Usable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// Loops over partial writes until all count bytes are taken, e.g. 300 bytes taken as 256 then 44
// ends after two calls. A failed WriteFile returns its GetLastError code; a call that succeeds but
// takes nothing returns ERROR_WRITE_FAULT, which keeps the loop from spinning forever.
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

// The standard handles of this process, looked up when opened.
class Win32Streams final : public Streams {
 public:
  bool OpenInput() override {
    input_ = GetStdHandle(STD_INPUT_HANDLE);
    return Usable(input_);
  }

  // A ReadFile that fails with ERROR_BROKEN_PIPE and a successful read of zero bytes are both the
  // end of input with no error; any other failure carries its code.
  ReadResult Read(unsigned char* buffer, std::size_t capacity) override {
    DWORD got = 0;
    if (!ReadFile(input_, buffer, static_cast<DWORD>(capacity), &got, nullptr)) {
      const DWORD error = GetLastError();
      if (error == ERROR_BROKEN_PIPE) return {0, true, kNoError};
      return {0, false, static_cast<int>(error)};
    }
    if (got == 0) return {0, true, kNoError};
    return {got, false, kNoError};
  }

  OpenResult OpenOutput() override {
    output_ = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!Usable(output_)) return {false, OutputKind::kOther, kNoError};
    // FILE_TYPE_CHAR is reported as a console, and disks, pipes and other known types as kOther.
    // An unknown type fails with the code GetLastError gives.
    switch (GetFileType(output_)) {
      case FILE_TYPE_CHAR: return {true, OutputKind::kConsole, kNoError};
      case FILE_TYPE_UNKNOWN: {
        const DWORD error = GetLastError();
        CloseHandle(output_);
        return {false, OutputKind::kOther, static_cast<int>(error)};
      }
      default: return {true, OutputKind::kOther, kNoError};
    }
  }

  int Write(const unsigned char* bytes, std::size_t count) override {
    return WriteAll(output_, bytes, count);
  }

  // Always false here, so EncodingChoice::kFromOutput picks Shift-JIS on this platform.
  bool OutputIsUtf8Terminal() override { return false; }

  void WriteError(std::string_view bytes) override {
    // Standard error is looked up on each call, and the result of the write is dropped.
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    if (Usable(handle)) {
      WriteAll(handle, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }
  }

 private:
  HANDLE input_ = nullptr;
  HANDLE output_ = nullptr;
};

}  // namespace

Streams& SystemStreams() {
  // A function-local static: one instance for the process, made on the first call.
  static Win32Streams streams;
  return streams;
}

}  // namespace platform

}  // namespace deviation_rank
