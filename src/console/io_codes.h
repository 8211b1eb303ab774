// Input/output codes, and the pending code: one for the whole run, kNone
// meaning none. The standard streams record a failure there instead of
// raising it; the dialogue's check after each statement takes it and raises
// EInOutError, whose message the code chooses.
#pragma once

namespace deviation_rank {

enum class IoCode : int {
  kNone = 0,                // no failure
  kFileNotFound = 2,        // a file was not found
  kInvalidFileName = 3,     // a file name is not valid
  kTooManyOpenFiles = 4,    // too many files are open
  kAccessDenied = 5,        // access to a file was denied
  kReadBeyondEnd = 100,     // a read went beyond the end of a file
  kDiskFull = 101,          // the disk is full
  kCannotOpenInput = 104,   // standard input cannot be opened
  kCannotOpenOutput = 105,  // standard output cannot be opened
  kNotANumber = 106,        // a score token is not a number
  // Any other value is the platform's own code of a failed read or write;
  // the platform's codes that coincide with those above take their messages.
};

// The code of a failed platform call (an errno or GetLastError value).
inline IoCode PlatformIoCode(int error) {
  return static_cast<IoCode>(error);
}

// The pending code of a run: the first failure of a statement, until the
// check after it takes it.
class PendingIoCode {
 public:
  // Records a failure; the first one of a statement is the one reported.
  void Set(IoCode code) {
    if (code_ == IoCode::kNone) code_ = code;
  }
  bool Any() const { return code_ != IoCode::kNone; }
  // Returns the pending code and clears it.
  IoCode Take() {
    const IoCode code = code_;
    code_ = IoCode::kNone;
    return code;
  }

 private:
  IoCode code_ = IoCode::kNone;
};

}  // namespace deviation_rank
