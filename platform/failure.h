#pragma once
// A failure that ends the operation in progress and reaches placardo's error
// trap. The number is the error window's failure number: 7 out of memory,
// 53 file not found, 57 device I/O error, 61 disk full, 62 read past the end
// of a file, 67 too many files, 70 write protected, 75 path/file access
// error, 76 path not found.

#include <stdexcept>
#include <string>

class Failure : public std::runtime_error {
 public:
  explicit Failure(int number, const std::string& detail = std::string());
  int number() const { return number_; }

 private:
  int number_;
};

// The failure number for an errno value.
int FailureNumberFromErrno(int error);
// Throws the Failure for an errno value; detail names what was being done.
[[noreturn]] void RaiseErrno(int error, const std::string& detail);
