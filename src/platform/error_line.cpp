/*
 * Writes text to the error stream as one line, after a fixed prefix and ending with the platform's
 * line end.
 */
#include <string>

#include "platform/platform.h"

namespace deviation_rank {

namespace platform {

void WriteErrorLine(Streams& streams, std::string_view text) {
  streams.WriteError("deviation-rank: " + std::string(text) + std::string(TextLineEnd()));
}

}  // namespace platform

}  // namespace deviation_rank
