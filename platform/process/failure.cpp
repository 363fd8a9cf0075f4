#include "platform/process/failure.h"

#include <cerrno>
#include <cstring>
#include <utility>

Failure::Failure(int number, const std::string& detail, std::string path, int error)
    : std::runtime_error(detail.empty() ? "failure " + std::to_string(number) : detail),
      number_(number),
      path_(std::move(path)),
      error_(error) {}

Failure Failure::Found(int number, std::string path, std::string found, int error) {
  Failure failure(number, path + " " + found, path, error);
  failure.found_ = std::move(found);
  return failure;
}

Failure Failure::renamed(std::string path, const std::string& detail) const {
  Failure failure(number_, detail, std::move(path), error_);
  failure.cause_ = cause_;
  failure.found_ = found_;
  return failure;
}

int FailureNumberFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // beyond the file size limit: as full as the disk gets for this process
      return kDiskFull;
    case EROFS:
      return kWriteProtected;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENAMETOOLONG:
    case EEXIST:
    case ELOOP:  // the path cannot be followed to a file
      return kPathFileAccessError;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case ENOMEM:
      return kOutOfMemory;
    case ENXIO:
    case ENODEV:
      return kDeviceNotAvailable;
    default:
      return kDeviceIoError;
  }
}

void RaiseErrno(int error, const std::string& detail, const std::string& path) {
  throw Failure(FailureNumberFromErrno(error), detail + ": " + std::strerror(error), path, error);
}
