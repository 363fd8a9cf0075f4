#include "platform/process/command_line_guard.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

#include "platform/process/failure_messages.h"
#include "platform/process/memory_shortage.h"
#include "platform/process/program_exit.h"
#include "platform/process/working_directory.h"
#include "platform/text/printable_name.h"

namespace {

// Writes the line; when memory is too short even for making it, a fixed
// line in its place.
void Tell(const std::string& program, const CommandLineStreams& streams,
          const std::function<std::string()>& makeLine) {
  try {
    WriteText(streams.err, makeLine() + "\n");
  } catch (const std::bad_alloc&) {
    std::fputs(program.c_str(), streams.err);
    std::fputs(": OUT OF MEMORY!!!\n", streams.err);
    std::fflush(streams.err);
  }
}

}  // namespace

Failure CurrentFailure() {
  try {
    throw;
  } catch (const Failure& failure) {
    return failure;
  } catch (const std::bad_alloc&) {
    return Failure(kOutOfMemory);
  } catch (const std::length_error&) {
    return Failure(kOutOfMemory);
  } catch (const std::filesystem::filesystem_error& error) {
    return Failure(FailureNumberFromErrno(error.code().value()), error.what(), error.path1().string(),
                   error.code().value());
  } catch (const std::system_error& error) {
    // A thread that cannot start: its stack is memory that could not be had.
    if (IsThreadShortage(error)) return Failure(kOutOfMemory, error.what(), std::string(), ENOMEM);
    return Failure(FailureNumberFromErrno(error.code().value()), error.what(), std::string(),
                   error.code().value());
  }
}

int RunGuarded(const std::string& program, const CommandLineStreams& streams,
               const std::function<int()>& work, const std::function<std::string(const Failure&)>& named) {
  try {
    try {
      return work();
    } catch (const ProgramExit& exit) {
      return exit.status;
    } catch (...) {
      const Failure failure = CurrentFailure();
      Tell(program, streams, [&] {
        const std::string path = named ? named(failure) : std::string();
        return FailureLine(program, failure, path);
      });
      return 1;
    }
  } catch (const std::exception& error) {
    Tell(program, streams, [&] { return program + ": " + PrintableName(error.what()); });
    return 1;
  } catch (...) {
    Tell(program, streams, [&] { return program + ": stopped by an unexpected failure"; });
    return 1;
  }
}

void EnterCommandLineFolder(const std::optional<std::string>& dir) {
  if (!dir) return;
  try {
    EnterDirectory(*dir);
  } catch (const Failure& failure) {
    throw failure.renamed(*dir, failure.what());
  }
}
