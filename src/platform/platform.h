// The operating system, seen through the few services the program needs:
// the standard streams, the executable's name and load address, the system's
// code page, and the last-chance filter. Each operating system implements it
// in two files, picked by CMake: <os>/standard_streams.cpp and
// <os>/process.cpp. The floating-point unit is in floating_point.h. Nothing
// outside this folder includes a system header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace deviation_rank {

namespace platform {

// A failed call's code is the platform's own error number (errno,
// GetLastError); 0 is none.
inline constexpr int kNoError = 0;

// The standard streams of one run, passed to the program entry by its
// front-end: the system's own (SystemStreams), or streams in memory
// (memory_streams.h) for the web page, the fuzzer and the tests.
struct ReadResult {
  std::size_t count = 0;  // bytes delivered
  bool ended = false;     // the stream has ended for good (no bytes, or the
                          // writing end of a pipe is gone)
  int error = kNoError;   // a failed call: its code; nothing delivered
};

enum class OutputKind {
  kConsole,  // every statement is handed over at its end
  kOther,    // handed over in whole buffers, and at shutdown
};
struct OpenResult {
  bool opened = false;
  OutputKind kind = OutputKind::kOther;
  int error = kNoError;  // when not opened: the platform's code, if it gave one
};

class Streams {
 public:
  // Standard input. Opening is retried by the caller until it succeeds.
  virtual bool OpenInput() = 0;
  // Up to capacity bytes, as one call of the system delivers them.
  virtual ReadResult Read(unsigned char* buffer, std::size_t capacity) = 0;

  // Standard output.
  virtual OpenResult OpenOutput() = 0;
  // Hands over all the bytes; returns kNoError or the code of the failure.
  virtual int Write(const unsigned char* bytes, std::size_t count) = 0;
  // True where standard output is a terminal that shows UTF-8: on POSIX, a
  // terminal whose locale's character set, named by the first of LC_ALL,
  // LC_CTYPE and LANG that is set and not empty, is UTF-8 (the name alone
  // decides: no locale data is loaded). Never on Windows, whose console
  // takes the program's bytes as they are.
  virtual bool OutputIsUtf8Terminal() = 0;

  // Last resort for a failure report that standard output could not take,
  // and for usage errors and messages.
  virtual void WriteError(std::string_view bytes) = 0;

 protected:
  ~Streams() = default;
};

// The process's own standard streams (not in the web page's build).
Streams& SystemStreams();

// Files named by UTF-8 paths (on Windows through the wide-character calls,
// so that a name in any script works); each returns kNoError or the
// platform's code. The web page has no files: every call fails there.
//
// Reads a whole file of at most limit bytes (a larger one fails with
// kFileTooLarge).
int ReadWholeFile(std::string_view path, std::size_t limit, std::string& bytes);
inline constexpr int kFileTooLarge = -2;
// A file written whole or not at all, in pieces as they are made: the bytes
// go to a new file beside the target, which takes the target's place at
// Finish, so that the target is complete or untouched, never half-written.
// A file destroyed unfinished, or whose write failed, leaves nothing behind
// (whole_file_test.cpp shows each).
class WholeFile {
 public:
  explicit WholeFile(std::string_view path);  // the new file, made now
  ~WholeFile();
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;
  // kNoError, or the system's code of the first failure, which every later
  // call returns too.
  int Write(std::string_view bytes);
  int Finish();

 private:
  struct System;  // the system's handle and names (posix/ or win32/files.cpp)
  System* system_;
  int error_ = kNoError;
};
// True where both paths name one existing file.
bool SameFile(std::string_view a, std::string_view b);
// A UTF-8 text as the system's console shows it: unchanged on POSIX, in the
// ANSI code page on Windows.
std::string SystemText(std::string_view utf8);
// Windows only: the wide arguments of wmain in UTF-8.
std::vector<std::string> Utf8Arguments(int count, wchar_t** arguments);

// The executable's file name without its directory, in the system's bytes.
std::string ModuleName();
// The address the executable was loaded at; code locations in the failure
// report are offsets from it.
std::uintptr_t ModuleBase();

// Converts a stored UTF-8 text to the system's code page. The POSIX build
// takes that code page to be Shift-JIS and uses the bytes stored beside the
// text; Windows converts with its ANSI code page.
std::string ToSystemCodePage(std::u8string_view unicode, std::string_view shift_jis);
// True where byte opens a double-byte character in the system's code page.
bool IsLeadByte(unsigned char byte);

// Offers an unhandled failure to the platform's last-chance filter, which
// may install the program's own filter first. Returns kPlatform where the
// platform takes the failure over (a debugger is attached; on Windows it is
// raised to it): then no report is written.
enum class FailureHandler { kProgram, kPlatform };
FailureHandler OfferFailureToPlatform();

// The system's own conventions for a command-line tool: the line end of its
// text files ("\n"; "\r\n" on Windows), and the help option its users type
// besides --help ("/?" on Windows; none elsewhere, an empty text).
std::string_view TextLineEnd();
std::string_view SystemHelpOption();

// A line for the user on standard error, the one form of every message of
// the program's own but the dialogue's failure report: "deviation-rank: ",
// the text as it is, and the system's line end.
//   WriteErrorLine(streams, "subjects: math")  ->  "deviation-rank: subjects: math\n"
void WriteErrorLine(Streams& streams, std::string_view text);

}  // namespace platform

}  // namespace deviation_rank
