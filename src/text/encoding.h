// The two encodings of the program's texts: Shift-JIS (code page 932, the
// original's, which a Japanese spreadsheet saves as "CSV") and UTF-8.
#pragma once

namespace deviation_rank {

enum class TextEncoding {
  kShiftJis,  // the stored bytes (on Windows, the report's texts go through
              // the ANSI code page)
  kUtf8,      // the readable text, for UTF-8 terminals (--utf-8)
};

}  // namespace deviation_rank
