// Files in a web page: there are none; the page hands the program its
// tables as bytes.
#include "platform/platform.h"

namespace deviation_rank {

namespace platform {

namespace {
constexpr int kNoFiles = 2;  // as a file that is not found
}  // namespace

int ReadWholeFile(std::string_view, std::size_t, std::string&) {
  return kNoFiles;
}

struct WholeFile::System {};

WholeFile::WholeFile(std::string_view) : system_(new System), error_(kNoFiles) {}

WholeFile::~WholeFile() {
  delete system_;
}

int WholeFile::Write(std::string_view) {
  return error_;
}

int WholeFile::Finish() {
  return error_;
}

bool SameFile(std::string_view, std::string_view) {
  return false;
}

std::string SystemText(std::string_view utf8) {
  return std::string(utf8);
}

}  // namespace platform

}  // namespace deviation_rank
