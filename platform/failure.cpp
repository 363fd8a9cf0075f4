#include "platform/failure.h"

#include <cerrno>
#include <cstring>
#include <utility>

Failure::Failure(int number, const std::string& detail, std::string path)
    : std::runtime_error(detail.empty() ? "failure " + std::to_string(number) : detail),
      number_(number),
      path_(std::move(path)) {}

int FailureNumberFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return 53;
    case ENOTDIR:
      return 76;
    case ENOSPC:
    case EDQUOT:
      return 61;
    case EROFS:
      return 70;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENAMETOOLONG:
    case EEXIST:
      return 75;
    case EMFILE:
    case ENFILE:
      return 67;
    case ENOMEM:
      return 7;
    case ENXIO:
    case ENODEV:
      return 68;
    default:
      return 57;
  }
}

void RaiseErrno(int error, const std::string& detail, const std::string& path) {
  throw Failure(FailureNumberFromErrno(error), detail + ": " + std::strerror(error), path);
}
