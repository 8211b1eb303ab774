// The standard streams on POSIX: descriptors 0, 1 and 2 with read(2) and
// write(2), and fstat to tell a terminal from a file or pipe.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace deviation_rank {

namespace platform {
namespace {

bool DescriptorIsOpen(int fd) {
  return fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

int WriteAll(int fd, const unsigned char* bytes, std::size_t count) {
  while (count > 0) {
    ssize_t put = write(fd, bytes, count);
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes += put;
    count -= static_cast<std::size_t>(put);
  }
  return kNoError;
}

// The locale in force for characters, as the C library picks it: the first of
// LC_ALL, LC_CTYPE and LANG that is set and not empty.
std::string_view CharacterLocale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

// True for a locale name language[_territory].charset[@modifier] whose
// character set is UTF-8 ("ja_JP.UTF-8", "C.utf8", "en_US.UTF-8@euro").
bool NamesUtf8(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view charset = locale.substr(dot + 1);
  charset = charset.substr(0, charset.find('@'));
  std::string folded;
  for (const char c : charset) {
    if (c != '-') folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return folded == "utf8";
}

// Descriptors 0, 1 and 2 of this process.
class PosixStreams final : public Streams {
 public:
  bool OpenInput() override { return DescriptorIsOpen(STDIN_FILENO); }

  ReadResult Read(unsigned char* buffer, std::size_t capacity) override {
    for (;;) {
      ssize_t got = read(STDIN_FILENO, buffer, capacity);
      if (got > 0) return {static_cast<std::size_t>(got), false, kNoError};
      if (got == 0) return {0, true, kNoError};
      if (errno != EINTR) return {0, false, errno};
    }
  }

  OpenResult OpenOutput() override {
    struct stat info {};
    if (fstat(STDOUT_FILENO, &info) != 0) return {false, OutputKind::kOther, kNoError};
    // A failed write must come back as an error code, not end the process.
    signal(SIGPIPE, SIG_IGN);
    return {true, S_ISCHR(info.st_mode) ? OutputKind::kConsole : OutputKind::kOther, kNoError};
  }

  int Write(const unsigned char* bytes, std::size_t count) override {
    return WriteAll(STDOUT_FILENO, bytes, count);
  }

  bool OutputIsUtf8Terminal() override {
    return isatty(STDOUT_FILENO) != 0 && NamesUtf8(CharacterLocale());
  }

  void WriteError(std::string_view bytes) override {
    signal(SIGPIPE, SIG_IGN);
    WriteAll(STDERR_FILENO, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  }
};

}  // namespace

Streams& SystemStreams() {
  static PosixStreams streams;
  return streams;
}

}  // namespace platform

}  // namespace deviation_rank
