// The native executable: the command line's arguments and the process's
// standard streams, handed to the one program entry. On Windows the
// arguments come in UTF-16 (wmain), and go on in UTF-8 like everywhere else.
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "program/program.h"

using namespace deviation_rank;

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  const std::vector<std::string> texts = platform::Utf8Arguments(argc, argv);
  const std::vector<std::string_view> arguments(texts.begin() + (argc > 0 ? 1 : 0), texts.end());
  return RunProgram(arguments, platform::SystemStreams());
}
#else
int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return RunProgram(arguments, platform::SystemStreams());
}
#endif
