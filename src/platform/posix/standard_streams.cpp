// The standard streams on POSIX: descriptors 0, 1 and 2 with read(2) and
// write(2), and fstat to tell a terminal from a file or pipe. A front-end
// with streams of its own links its own file in place of this one.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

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

}  // namespace

bool OpenStandardInput() {
  return DescriptorIsOpen(STDIN_FILENO);
}

ReadResult ReadStandardInput(unsigned char* buffer, std::size_t capacity) {
  for (;;) {
    ssize_t got = read(STDIN_FILENO, buffer, capacity);
    if (got > 0) return {static_cast<std::size_t>(got), false, kNoError};
    if (got == 0) return {0, true, kNoError};
    if (errno != EINTR) return {0, false, errno};
  }
}

OpenResult OpenStandardOutput() {
  struct stat info {};
  if (fstat(STDOUT_FILENO, &info) != 0) return {false, OutputKind::kOther, kNoError};
  // A failed write must come back as an error code, not end the process.
  signal(SIGPIPE, SIG_IGN);
  return {true, S_ISCHR(info.st_mode) ? OutputKind::kConsole : OutputKind::kOther, kNoError};
}

int WriteStandardOutput(const unsigned char* bytes, std::size_t count) {
  return WriteAll(STDOUT_FILENO, bytes, count);
}

void WriteStandardError(std::string_view bytes) {
  signal(SIGPIPE, SIG_IGN);
  WriteAll(STDERR_FILENO, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

}  // namespace platform
