#pragma once
// Shared by the file picker tests: a backend that keeps a copy of the screen
// at every present (the state the operator sees before each key) and every
// animation frame, and one call that runs placardo's picker with it.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/keys/keycode.h"
#include "platform/terminal/runtime.h"
#include "platform/terminal/screen.h"
#include "support/headless_backend.h"
#include "toolkit/file_picker.h"

class RecordingBackend : public HeadlessBackend {
 public:
  void present(const Screen& screen) override {
    shown.push_back(screen);
    HeadlessBackend::present(screen);
  }
  void presentFrame(const Screen& screen) override {
    frames.push_back(screen);
    HeadlessBackend::presentFrame(screen);
  }
  std::vector<Screen> shown;   // before each key read
  std::vector<Screen> frames;  // busy marks
};

using PickerRun = PickerResult;

struct PickerCall {
  std::string fileSpec;
  int searchAttributes = 0;
  int chunkLimit = 1;
  int options = 1;
  int top = 5;
  int left = 5;
  int height = 15;
  int width = 18;
  std::string title = " Files ";
  int chunkBytes = 2000;
};

// Installs the backend for the run (over the Harness's), queues the keys
// and runs the picker with placardo's arguments unless told otherwise.
inline PickerRun RunPicker(RecordingBackend& backend, const PickerCall& call,
                           const std::vector<KeyCode>& keys) {
  const ScopedInstall installed(backend);
  for (const KeyCode& key : keys) backend.addKey(key);
  PickerColours();
  return FilePicker({.top = call.top,
                     .left = call.left,
                     .height = call.height,
                     .width = call.width,
                     .fileSpec = call.fileSpec,
                     .searchAttributes = call.searchAttributes,
                     .title = call.title,
                     .chunkBytes = call.chunkBytes,
                     .chunkLimit = call.chunkLimit,
                     .options = call.options});
}

// The code page 437 bytes of part of a row of a screen copy.
inline std::string Bytes(const Screen& screen, int row, int col, int length) {
  std::string out;
  for (int c = col; c < col + length; ++c) out += static_cast<char>(screen.cellAt(row, c)->character);
  return out;
}

inline int Attr(const Screen& screen, int row, int col) { return screen.cellAt(row, col)->attribute; }

// The 12-cell fields in the name column of placardo's window (screen
// column 8, rows 6 to 18), as shown on a screen copy, blank fields left out.
inline std::vector<std::string> ShownNames(const Screen& screen) {
  std::vector<std::string> names;
  for (int row = 6; row <= 18; ++row) {
    const std::string field = Bytes(screen, row, 8, 12);
    if (field != std::string(12, ' ')) names.push_back(field);
  }
  return names;
}

// The row of placardo's window whose name field is highlighted, or 0.
inline int HighlightedRow(const Screen& screen, int highlightAttr) {
  for (int row = 6; row <= 18; ++row)
    if (Attr(screen, row, 8) == highlightAttr) return row;
  return 0;
}

// Takes the effective user to "nobody" while it lives, when the tests run as
// root (root may enter any folder, so permissions would not be seen);
// usable() is false when that could not be done.
// Makes the folder `name` holding News.txt, readable by everyone but
// without execute permission: it can be listed, not entered.
inline void MakeFolderThatCannotBeEntered(const std::string& name) {
  std::filesystem::create_directory(name);
  std::ofstream(name + "/News.txt") << "x";
  std::filesystem::permissions(name, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
}

class UnprivilegedUser {
 public:
  UnprivilegedUser() : wasRoot_(::geteuid() == 0) { usable_ = !wasRoot_ || ::seteuid(65534) == 0; }
  ~UnprivilegedUser() {
    if (wasRoot_ && usable_ && ::seteuid(0) != 0) std::abort();
  }
  UnprivilegedUser(const UnprivilegedUser&) = delete;
  UnprivilegedUser& operator=(const UnprivilegedUser&) = delete;
  bool usable() const { return usable_; }

 private:
  bool wasRoot_;
  bool usable_ = false;
};
