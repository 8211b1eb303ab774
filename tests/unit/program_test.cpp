// The program entry on streams in memory: each run starts afresh whatever
// the run before it left (a failure pending, another encoding), the bytes do
// not depend on how the input arrives, and a report that standard output
// does not take goes to standard error.
#include "program/program.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/memory_streams.h"

using namespace deviation_rank;

namespace {

struct Outcome {
  int exit_code;
  std::string output;
  std::string error;
};

Outcome RunOn(std::string_view input, std::vector<std::string_view> arguments = {},
              std::size_t read_size = 128) {
  platform::MemoryStreams streams;
  streams.input = {reinterpret_cast<const unsigned char*>(input.data()), input.size()};
  streams.read_size = read_size;
  const int exit_code = RunProgram(arguments, streams);
  return {exit_code, streams.output, streams.error};
}

// The dialogue of 70 and the end of the input (a score of 0) in Shift-JIS,
// as a redirected run writes it.
const std::string kPrompt =
    "\r\n\x95\xCE\x8D\xB7\x92l\x81i0 \x82\xF0\x93\xFC\x82\xEA\x82\xE9\x82\xC6\x8FI\x82\xED\x82\xE8"
    "\x82\xDC\x82\xB7\x81j? ";
const std::string kSeventy =
    "\x95\xCE\x8D\xB7\x92l\x82\xA9\x82\xE7\x8F\x87\x88\xCA\x82\xF0\x8B\x81\x82\xDF\x82\xE9\r\n"
    "\r\n\x95\xCE\x8D\xB7\x92l\x81i0 \x82\xF0\x93\xFC\x82\xEA\x82\xE9\x82\xC6\x8FI\x82\xED\x82\xE8"
    "\x82\xDC\x82\xB7\x81j? \x8F\xE3\x82\xA9\x82\xE7  2.28% \x82\xCC\x88\xCA\x92u\x82\xC5\x82\xB7"
    "\r\n" +
    kPrompt + "\x8F\xE3\x82\xA9\x82\xE7 100.00% \x82\xCC\x88\xCA\x92u\x82\xC5\x82\xB7\r\n";

TEST(Program, EachRunStartsAfresh) {
  const Outcome first = RunOn("70\n");
  EXPECT_EQ(first.exit_code, 0);
  EXPECT_EQ(first.output, kSeventy);
  // A run that ends in a failure, in UTF-8, leaves nothing behind.
  const Outcome failed = RunOn("abc\n", {"--utf-8"});
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_NE(failed.output.find("EInOutError"), std::string::npos);
  const Outcome again = RunOn("70\n");
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_EQ(again.output, kSeventy);
  EXPECT_TRUE(again.error.empty());
}

TEST(Program, BytesWhateverTheReadSize) {
  const std::string input = "70\r\n  45.5 rest\n\n-1e2\r0\n";
  const Outcome whole = RunOn(input);
  for (std::size_t read_size : {1, 2, 3, 7, 64}) {
    const Outcome run = RunOn(input, {}, read_size);
    EXPECT_EQ(run.output, whole.output) << read_size;
    EXPECT_EQ(run.exit_code, whole.exit_code) << read_size;
  }
  const Outcome batch = RunOn(input, {"--batch"}, 1);
  EXPECT_EQ(batch.output, "70\t2.28\n45.5\t67.36\n-1e2\t100.00\n0\t100.00\n");
}

// Standard output that refuses every write: the report goes to standard
// error, whole, and the exit code says the run failed.
class RefusingStreams final : public platform::Streams {
 public:
  std::string error;
  bool OpenInput() override { return true; }
  platform::ReadResult Read(unsigned char* buffer, std::size_t) override {
    if (given_) return {0, true, platform::kNoError};
    given_ = true;
    buffer[0] = 'x';
    return {1, false, platform::kNoError};
  }
  platform::OpenResult OpenOutput() override {
    return {true, platform::OutputKind::kOther, platform::kNoError};
  }
  int Write(const unsigned char*, std::size_t) override { return 28; }  // no space left
  bool OutputIsUtf8Terminal() override { return false; }
  void WriteError(std::string_view bytes) override { error += bytes; }

 private:
  bool given_ = false;
};

TEST(Program, ReportThatOutputRefusesGoesToStandardError) {
  RefusingStreams streams;
  const std::string_view utf8[] = {"--utf-8"};
  EXPECT_EQ(RunProgram(utf8, streams), 1);
  // Nothing is handed over before the report (a file's 128-byte blocks):
  // the report, of the token that is not a number, ends in its line end.
  EXPECT_TRUE(streams.error.starts_with("EInOutError")) << streams.error;
  EXPECT_TRUE(streams.error.ends_with("入力値が数値ではありません.\r\n")) << streams.error;
}

}  // namespace
