#include "styleeditor/replace_file.h"

#include "platform/process/failure.h"
#include "platform/files/file_paths.h"
#include "platform/files/file_writer.h"

void ReplaceFileInCurrentDirectory(const std::string& fileName, const std::string& bytes) {
  // The style file belongs in the current directory; a separator in the name
  // would put it somewhere else, as DOS would not.
  if (fileName.find_first_of("/\\") != std::string::npos) {
    throw Failure(kPathNotFound, "a file name with a path separator: " + fileName);
  }
  WriteWholeFile(ResolveFixedName(fileName), bytes);
}
