// The platform layer in memory, for the dialogue fuzzer: standard input is
// the fuzzer's bytes, standard output and standard error are strings, and
// ending the process throws ProcessEnded back to the fuzzer instead.
#include "memory_platform.h"

#include "platform/platform.h"

extern "C" const char __executable_start[];  // provided by the linker

MemoryStreams Streams;

namespace platform {

bool OpenStandardInput() {
  return true;
}

ReadResult ReadStandardInput(unsigned char* buffer, std::size_t capacity) {
  std::span<const unsigned char>& input = Streams.input;
  if (input.empty()) return {0, true, kNoError};
  // Short reads of varying size, as a pipe delivers them.
  std::size_t count = std::min({capacity, input.size(), Streams.read_size});
  std::copy(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(count), buffer);
  input = input.subspan(count);
  return {count, false, kNoError};
}

OpenResult OpenStandardOutput() {
  return {true, Streams.console ? OutputKind::kConsole : OutputKind::kOther, kNoError};
}

int WriteStandardOutput(const unsigned char* bytes, std::size_t count) {
  Streams.output.append(reinterpret_cast<const char*>(bytes), count);
  return kNoError;
}

void WriteStandardError(std::string_view bytes) {
  Streams.error += bytes;
}

std::string ModuleName() {
  return "deviation-rank";
}

std::uintptr_t ModuleBase() {
  return reinterpret_cast<std::uintptr_t>(__executable_start);
}

std::string ToSystemCodePage(std::u8string_view, std::string_view shift_jis) {
  return std::string(shift_jis);
}

FailureHandler OfferFailureToPlatform() {
  return FailureHandler::kProgram;
}

std::string_view TextLineEnd() {
  return "\n";
}

std::string_view SystemHelpOption() {
  return "";
}

void ExitProcess(int code) {
  throw ProcessEnded{code};
}

}  // namespace platform
