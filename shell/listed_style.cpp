#include "shell/listed_style.h"

#include "platform/process/command_line.h"
#include "platform/text/cp437.h"
#include "settings/settings_files.h"
#include "shell/command_line_choices.h"

std::string ListedStyleFile(const std::string& name, const std::string& folder, FolderScans& scans) {
  const std::string wanted = UpperCased(name);
  for (const std::string& slot : StyleListAsTheFormReadsIt(folder)) {
    if (slot != kEmptyStyleSlot && UpperCased(slot) == wanted)
      return StyleFileOfListName(slot, folder, scans);
  }
  throw UsageError(UnlistedStyleMessage(name));
}
