#include "shell/display_path_usage.h"

#include <array>
#include <tuple>
#include <vector>

#include "generator/display_guard.h"
#include "platform/process/command_line.h"
#include "platform/files/file_paths.h"
#include "platform/text/printable_name.h"

void RefuseDisplayPathsNamingOneFile(const DisplayPaths& paths, const DisplayPaths& shown,
                                     DisplayVariants variants, const std::string& folder,
                                     FolderScans& scans) {
  struct File {
    const char* variant;
    const std::string* typed;
    std::string hostPath;
  };
  std::vector<File> files;
  for (const auto& [output, path, typed, name] :
       {std::tuple{variants.ansi, &paths.ansi, &shown.ansi, "ANSI"},
        std::tuple{variants.mono, &paths.mono, &shown.mono, "MONO"},
        std::tuple{variants.text, &paths.text, &shown.text, "TEXT"},
        std::tuple{variants.board, &paths.board, &shown.board, "board"}}) {
    if (output == VariantOutput::File)
      files.push_back({name, typed, ResolveOperatorPath(*path, folder, scans)});
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      if (DisplayPathsNameOneFile(files[i].hostPath, files[j].hostPath, scans)) {
        throw UsageError("the " + std::string(files[i].variant) + " and " + files[j].variant +
                         " paths name one file, '" + PrintableName(*files[j].typed) + "': give each its own");
      }
    }
  }
}
