// The process's services on POSIX: the executable's name from
// /proc/self/exe, and the load address of the module this code is linked
// into (the program, or the shared library of the interface) from the
// linker's symbol for its ELF header. The system's
// conventions are in shift_jis_system.cpp.
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

namespace deviation_rank {

// Provided by the linker in every module: the executable's start, where its
// ELF header lies, or the shared library's.
extern "C" const char __ehdr_start[] __attribute__((visibility("hidden")));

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
  return reinterpret_cast<std::uintptr_t>(__ehdr_start);
}

}  // namespace platform

}  // namespace deviation_rank
