#include "generator/generate_safety.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "generator/bulletin_file.h"
#include "platform/failure.h"
#include "platform/file_paths.h"
#include "shell/settings.h"

namespace {

constexpr int kAccessFailure = 75;

bool SameFile(const std::string& hostPath, const std::string& bulletinPath) {
  std::error_code error;
  const bool same = std::filesystem::equivalent(hostPath, bulletinPath, error);
  return same && !error;
}

}  // namespace

void RefuseBulletinAsDisplay(DisplayVariants variants) {
  const std::string bulletin = ResolveOperatorPath(BulletinFile());
  std::error_code error;
  // Devices and pipes are read and written in place; only a regular file can
  // be overwritten or read back.
  if (bulletin.empty() || !std::filesystem::is_regular_file(bulletin, error)) return;
  const Settings& settings = TheSettings();
  std::vector<const std::string*> paths = {&settings.ansiFile};
  if (variants == DisplayVariants::All) {
    paths.push_back(&settings.monoFile);
    paths.push_back(&settings.textFile);
  }
  for (const std::string* typed : paths) {
    const std::string display = ResolveOperatorPath(*typed);
    if (!display.empty() && SameFile(display, bulletin)) {
      throw Failure(kAccessFailure, "display file " + *typed + " is the bulletin text");
    }
  }
}
