#pragma once
// A failure that ends the operation in progress and reaches placardo's error
// trap. The number is the error window's failure number: 7 out of memory,
// 53 file not found, 57 device I/O error, 61 disk full (also a file past
// the file size limit), 62 read past the end of a file, 67 too many files,
// 70 write protected, 75 path/file access error (also a loop of symbolic
// links), 76 path not found. The path is the file or directory the failure
// concerns, as the program opened it, so that the sysop learns which one it
// was; it is empty for failures that concern no file.

#include <stdexcept>
#include <string>
#include <utility>

// The failure numbers, with the meaning each has for the error window.
enum FailureNumber : int {
  kIllegalFunctionCall = 5,  // an operation given an argument it cannot take
  kOutOfMemory = 7,
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kFileNotFound = 53,
  kDeviceIoError = 57,
  kFileExists = 58,
  kDiskFull = 61,
  kReadPastEnd = 62,  // a file that ends before everything was read
  kTooManyFiles = 67,
  kDeviceNotAvailable = 68,
  kWriteProtected = 70,
  kDiskNotReady = 71,
  kMediaError = 72,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

class Failure : public std::runtime_error {
 public:
  explicit Failure(int number, const std::string& detail = std::string(), std::string path = std::string(),
                   int error = 0);
  int number() const { return number_; }
  const std::string& path() const { return path_; }
  // The system's error (errno) the failure comes from, 0 when none: where
  // the number's message is too broad to say what happened (75 for a loop
  // of symbolic links as for a file the user may not read), the words
  // beside it come from this.
  int error() const { return error_; }
  // What the failure found, in plain words, where its number stands for
  // several causes ("is a folder", "is the text itself"); empty when none
  // was given (the system's error may say it then). A command line tells it
  // in brackets after the number's message; the error window keeps its
  // texts.
  const std::string& cause() const { return cause_; }
  Failure& because(std::string words) {
    cause_ = std::move(words);
    return *this;
  }
  // What was found at the path, in words that follow its name as one
  // sentence in place of the number's message ("belongs to user nobody:
  // left alone"), where neither the message nor the errno says it; empty
  // for most failures.
  const std::string& found() const { return found_; }

  // A failure whose words say what was found at `path`.
  static Failure Found(int number, std::string path, std::string found, int error = 0);
  // The same failure (number, error, cause and what was found) with its
  // file named `path` and its detail `detail`: the file as someone else
  // knows it.
  Failure renamed(std::string path, const std::string& detail) const;

 private:
  int number_;
  std::string path_;
  int error_;
  std::string cause_;
  std::string found_;
};

// The failure number for an errno value.
int FailureNumberFromErrno(int error);
// Throws the Failure for an errno value; detail names what was being done,
// path the file it was done to.
[[noreturn]] void RaiseErrno(int error, const std::string& detail, const std::string& path = std::string());
