#include <string>

#include "platform/platform.h"

namespace platform {

void WriteErrorLine(Streams& streams, std::string_view text) {
  streams.WriteError("deviation-rank: " + std::string(text) + std::string(TextLineEnd()));
}

}  // namespace platform
