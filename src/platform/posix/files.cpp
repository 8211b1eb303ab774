// Files on POSIX: open(2), read(2) and write(2) on the path's bytes, a
// temporary file beside the target renamed over it, and fstat's device and
// inode for telling whether two paths name one file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace deviation_rank {

namespace platform {

// Reads in 64 KiB pieces until read returns 0, retrying interrupted calls. The size is checked
// before each append, so a file of exactly limit bytes is read whole. On any failure, bytes may
// still hold the part already read.
int ReadWholeFile(std::string_view path, std::size_t limit, std::string& bytes) {
  const std::string name(path);
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  bytes.clear();
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      close(fd);
      return error;
    }
    if (got == 0) break;
    if (bytes.size() + static_cast<std::size_t>(got) > limit) {
      close(fd);
      return kFileTooLarge;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return kNoError;
}

struct WholeFile::System {
  std::string target;
  std::string temporary;
  int fd = -1;
};

WholeFile::WholeFile(std::string_view path) : system_(new System) {
  system_->target = std::string(path);
  // mkstemp replaces the six X's with a unique suffix and creates the file in the target's
  // directory, so the later rename stays within that directory.
  system_->temporary = system_->target + ".XXXXXX";
  system_->fd = mkstemp(system_->temporary.data());
  // A failed creation stays in error_, so Write and Finish return it, and the destructor finds no
  // descriptor to clean up.
  if (system_->fd < 0) error_ = errno;
}

WholeFile::~WholeFile() {
  if (system_->fd >= 0) {  // unfinished: nothing is left
    close(system_->fd);
    unlink(system_->temporary.c_str());
  }
  delete system_;
}

int WholeFile::Write(std::string_view bytes) {
  while (error_ == kNoError && !bytes.empty()) {
    const ssize_t put = write(system_->fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      error_ = errno;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return error_;
}

int WholeFile::Finish() {
  if (error_ != kNoError) return error_;
  const int fd = system_->fd;
  // Taking the descriptor out first means the destructor never closes it again. If any step below
  // fails, Finish removes the temporary itself.
  system_->fd = -1;
  // The new file takes the usual permissions, not mkstemp's private ones.
  const mode_t mask = umask(0);
  // umask can only be read by setting it, so it is set to 0 and put straight back.
  umask(mask);
  if (fchmod(fd, 0666 & ~mask) != 0) error_ = errno;
  // The data is flushed before the rename, so the target is never replaced by a file whose bytes
  // are still only in memory.
  if (error_ == kNoError && fsync(fd) != 0) error_ = errno;
  if (close(fd) != 0 && error_ == kNoError) error_ = errno;
  if (error_ == kNoError && rename(system_->temporary.c_str(), system_->target.c_str()) != 0) {
    error_ = errno;
  }
  if (error_ != kNoError) unlink(system_->temporary.c_str());
  return error_;
}

bool SameFile(std::string_view a, std::string_view b) {
  struct stat first {};
  struct stat second {};
  return stat(std::string(a).c_str(), &first) == 0 && stat(std::string(b).c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string SystemText(std::string_view utf8) {
  return std::string(utf8);
}

}  // namespace platform

}  // namespace deviation_rank
