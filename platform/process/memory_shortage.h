#pragma once
// Memory that runs out while a file is worked on, told as such and with
// that file: a buffer that cannot be had (std::bad_alloc) and a thread
// that cannot start (std::system_error; under `ulimit -v` its stack is the
// first thing that cannot be mapped) are both Failure(7) "OUT OF MEMORY!!!",
// never a device error that names nothing.

#include <cerrno>
#include <new>
#include <string>
#include <system_error>

#include "platform/process/failure.h"

// Whether a std::system_error says that a thread could not be started for
// want of resources (EAGAIN, ENOMEM).
bool IsThreadShortage(const std::system_error& error);

// Runs `step` and returns what it returns; a lack of memory in it becomes
// Failure(7) naming `path`.
template <typename Step>
auto NamingMemoryShortage(const std::string& path, Step&& step) -> decltype(step()) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    throw Failure(kOutOfMemory, "out of memory while writing " + path, path, ENOMEM);
  } catch (const std::system_error& error) {
    if (!IsThreadShortage(error)) throw;
    throw Failure(kOutOfMemory, "no thread could be started for writing " + path, path, ENOMEM);
  }
}
