/*
 * Rewrites a failure's path and detail relative to one folder.
 */
#include "platform/files/failure_in_folder.h"

#include "platform/files/file_paths.h"

Failure FailureInFolder(const Failure& failure, const std::string& folder) {
  if (folder.empty()) return failure;
  std::string detail = failure.what();
  // The closing slash keeps "/a/b" from matching inside "/a/bc/x".
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  for (std::size_t at; (at = detail.find(prefix)) != std::string::npos;) detail.erase(at, prefix.size());
  return failure.renamed(PathInFolder(failure.path(), folder), detail);
}
