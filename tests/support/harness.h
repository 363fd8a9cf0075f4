#pragma once
// The headless harness: scripted keys in, the in-memory cell grid, the
// recorded sound cues and a settable clock out. No terminal is needed.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/keys/keycode.h"
#include "platform/terminal/runtime.h"
#include "platform/terminal/screen.h"
#include "platform/terminal/speaker.h"
#include "support/headless_backend.h"
#include "support/recording_speaker.h"

class Harness {
 public:
  // Installs a fresh headless backend and manual clock, clears the screen,
  // the speaker and every piece of toolkit state.
  Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  HeadlessBackend& backend() { return backend_; }
  ManualClock& clock() { return clock_; }

  // Queues keys; text queues one key per byte.
  void keys(std::initializer_list<KeyCode> keys);
  void type(const std::string& text);
  std::size_t keysLeft() const { return backend_.keysLeft(); }
  // How many windows were open when the program last waited for a key the
  // script did not have (-1 before that): the windows of the screen that
  // stood there, which drop off the stack as ScriptExhausted unwinds them.
  int windowsWhenKeysRanOut() const { return windowsWhenKeysRanOut_; }
  // The grid at that moment.
  const Screen& screenWhenKeysRanOut() const { return screenWhenKeysRanOut_; }

  // Row text as UTF-8 (80 glyphs), a part of it, and the whole grid.
  std::string row(int row) const;
  std::string text(int row, int col, int length) const;
  std::string snapshot() const;
  std::uint8_t attr(int row, int col) const;
  std::uint8_t character(int row, int col) const;
  // The cp437 bytes of a part of a row.
  std::string bytes(int row, int col, int length) const;

  const std::vector<SoundCue>& sounds() const;
  void clearSounds() { speaker_.clearPlayed(); }
  // Names of the cues played, in order ("error", "beep" ...).
  std::vector<std::string> soundNames() const;

 private:
  HeadlessBackend backend_;
  ManualClock clock_;
  RecordingSpeaker speaker_;
  // Installed while the harness lives; what stood before comes back after.
  ScopedInstall<Backend> backendInstalled_{backend_};
  ScopedInstall<Clock> clockInstalled_{clock_};
  ScopedInstall<Speaker> speakerInstalled_{speaker_};
  int windowsWhenKeysRanOut_ = -1;
  Screen screenWhenKeysRanOut_;
};

// Where a temporary directory is made: in the system's temporary folder, or
// in memory (/dev/shm when it is a tmpfs, the temporary folder otherwise)
// for tests whose subject is not what reaches the disk: a file system in
// memory has nothing to flush, so the many fsyncs of a generation cost
// nothing there.
enum class TempPlace { Disk, Memory };

// A fresh temporary directory that is the current directory while the
// object lives; removed afterwards.
class TempDir {
 public:
  explicit TempDir(TempPlace place = TempPlace::Disk);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes or reads a file relative to the directory, as raw bytes.
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// The open file descriptors of this process: the same before and after a
// step that must leave none open. The one ring of flushes that a process
// keeps from its first set to its end (flushes_together.h) is not counted.
int OpenDescriptorCount();

// Hex dump of the first row (CR LF separated) where two byte strings differ,
// for readable failure messages of byte-exact comparisons.
std::string FirstDifference(const std::string& expected, const std::string& actual);

// A whole code page 437 byte string as UTF-8, for comparing rows with
// literals.
std::string Cp437StringToUtf8(const std::string& bytes);
