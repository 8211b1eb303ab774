// A file written whole or not at all: written in pieces and finished, it
// holds every piece; left unfinished, or put where no file can be made, it
// leaves nothing behind, and an existing target keeps its bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/platform.h"

using namespace deviation_rank;

namespace {

namespace fs = std::filesystem;

class WholeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("whole-file-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  std::size_t Entries() {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
  }

  fs::path folder_;
};

TEST_F(WholeFileTest, PiecesMakeTheWholeAtFinish) {
  const fs::path target = folder_ / "results.csv";
  { std::ofstream(target, std::ios::binary) << "old"; }
  platform::WholeFile file(target.string());
  EXPECT_EQ(file.Write("name,math\n"), platform::kNoError);
  EXPECT_EQ(file.Write(std::string(100000, 'x')), platform::kNoError);
  EXPECT_EQ(Bytes(target), "old");  // untouched until Finish
  EXPECT_EQ(file.Finish(), platform::kNoError);
  EXPECT_EQ(Bytes(target), "name,math\n" + std::string(100000, 'x'));
  EXPECT_EQ(Entries(), 1u);  // no temporary file left beside it
}

TEST_F(WholeFileTest, UnfinishedLeavesNothing) {
  const fs::path target = folder_ / "results.csv";
  {
    platform::WholeFile file(target.string());
    EXPECT_EQ(file.Write("half a table"), platform::kNoError);
  }
  EXPECT_EQ(Entries(), 0u);
}

TEST_F(WholeFileTest, AFolderThatIsNotThereFailsEveryCall) {
  platform::WholeFile file((folder_ / "missing" / "results.csv").string());
  const int error = file.Write("bytes");
  EXPECT_NE(error, platform::kNoError);
  EXPECT_EQ(file.Finish(), error);
  EXPECT_EQ(Entries(), 0u);
}

}  // namespace
