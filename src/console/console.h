// The console of one run: the standard streams its front-end gave it, read
// and written through their buffers, the pending input/output code that
// both record failures in, and the encoding of its texts. The program entry
// makes one for each run, so each run starts as a new process does: the
// streams unopened, nothing pending.
//
//   platform::MemoryStreams streams;
//   Console console(streams, TextEncoding::kUtf8);
//   console.output.Write(console.Text(TextId::kTitle));
//   console.output.WriteLineEnd();
//   console.output.Flush();
//   streams.output == "偏差値から順位を求める\r\n"
//   console.pending.Any() == false                  (no statement failed)
#pragma once

#include <string_view>

#include "console/console_output.h"
#include "console/io_codes.h"
#include "console/score_input.h"
#include "console/texts.h"
#include "platform/platform.h"

namespace deviation_rank {

struct Console {
  Console(platform::Streams& streams, TextEncoding encoding)
      : streams(streams), encoding(encoding) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // A dialogue text in the run's encoding.
  std::string_view Text(TextId id) const { return DialogueText(id, encoding); }

  platform::Streams& streams;
  const TextEncoding encoding;
  PendingIoCode pending;
  StandardInput input{streams, pending};
  StandardOutput output{streams, pending};
};

}  // namespace deviation_rank
