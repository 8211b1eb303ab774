// The process's services in a web page: the module is named as the native
// program is, so that its failure reports read the same, and code locations
// are offsets in the WebAssembly module's code, which starts at 0. The
// system's conventions are in shift_jis_system.cpp.
#include "platform/platform.h"

namespace deviation_rank {

namespace platform {

std::string ModuleName() {
  return "deviation-rank";
}

std::uintptr_t ModuleBase() {
  return 0;
}

}  // namespace platform

}  // namespace deviation_rank
