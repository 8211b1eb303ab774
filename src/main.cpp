// The native executable: the command line's arguments and the process's
// standard streams, handed to the one program entry.
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "program/program.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return RunProgram(arguments, platform::SystemStreams());
}
