#pragma once
// A failure that names its file as the operator knows it: relative to the
// folder the operator works in.

#include <string>

#include "platform/process/failure.h"

// `failure` with its path below `folder` (PathInFolder), and the folder
// taken out of its detail as well; its number, error, cause and what was
// found stay. As it stands when `folder` is empty.
Failure FailureInFolder(const Failure& failure, const std::string& folder);

// Runs the step; a Failure it raises comes out as FailureInFolder names it,
// the folder asked of `folder()` only then.
template <typename Folder, typename Step>
auto NamingFilesInTheFolder(Folder folder, Step step) {
  try {
    return step();
  } catch (const Failure& failure) {
    const std::string& where = folder();
    if (where.empty()) throw;
    throw FailureInFolder(failure, where);
  }
}
