// A power loss at every step of a commit, on a real ext4: the set's writer
// runs on a file system on a loop device and is killed before each of its
// system calls in turn; the disk image is then copied as the disk holds it
// (the kernel's unwritten pages are lost, as in a power loss), and the copy
// is mounted at the same place on the same loop device or on another one
// (a reboot may number the disk anew) and recovered. Every set must come
// back whole, and the recovery's words must say which way it went. Root
// only; skipped where loop devices cannot be had.
//
// Shows J1 and J2 (no change before its record, forward only once every
// byte is on the disk), J3 (identities known again on another device) and
// J7 (no journal on the disk whose copies are gone).

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/commit_journal.h"
#include "platform/files/file_writer.h"
#include "support/harness.h"
#include "support/traced_child.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kSet = {"A.MON", "B.ANS", "C.TXT"};

// The first line a shell command prints; empty when it fails.
std::string Output(const std::string& command) {
  std::FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return "";
  char line[256] = {};
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  const int status = ::pclose(pipe);
  std::string text = read && status == 0 ? line : "";
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

bool Succeeds(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Whether the loop device `device` is free, once the kernel has let it go:
// a detach is put off while something still holds the device open (udev's
// probe of it after the unmount, on a busy machine), and the device is
// bound until then. Its state is looked at until it changes, for ten
// seconds at most.
bool WaitUntilFree(const std::string& device) {
  const fs::path bound = fs::path("/sys/block") / fs::path(device).filename() / "loop";
  for (int look = 0; look < 1000; ++look) {
    if (!fs::exists(bound)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A loop device and its mount (none where `at` is empty: the device is
// only held), taken apart however the test ends.
class LoopMount {
 public:
  LoopMount(const fs::path& image, const fs::path& at, const std::string& device = "") : at_(at) {
    device_ = device.empty() ? Output("losetup -f --show " + Quoted(image))
                             : (WaitUntilFree(device) && Succeeds("losetup " + device + " " + Quoted(image)) ? device
                                                                                                              : "");
    mounted_ = !device_.empty() && !at.empty() && ::mount(device_.c_str(), at.c_str(), "ext4", 0, nullptr) == 0;
    if (!mounted_ && !at.empty()) {
      why_ = device_.empty() ? "no loop device bound (" + device + ")" : device_ + ": " + std::strerror(errno);
    }
  }
  // Why it is not mounted, for a failure's message.
  const std::string& why() const { return why_; }
  ~LoopMount() { unmount(); }
  LoopMount(const LoopMount&) = delete;
  LoopMount& operator=(const LoopMount&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& device() const { return device_; }
  void unmount() {
    if (mounted_) ::umount2(at_.c_str(), 0);
    mounted_ = false;
    if (!device_.empty()) Succeeds("losetup -d " + device_);
    device_.clear();
  }

 private:
  fs::path at_;
  std::string device_;
  bool mounted_ = false;
  std::string why_;
};

std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& name : kSet) {
    std::ifstream in(folder / name, std::ios::binary);
    files[name] = in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<none>";
  }
  return files;
}

TEST(PowerLoss, AtEveryStepOfACommitTheSetComesBackWholeOnTheSameOrAnotherDevice) {
  if (::geteuid() != 0) GTEST_SKIP() << "loop devices and mounts need root";
  std::string reason;
  if (!TracingAllowed(reason)) GTEST_SKIP() << reason;
  TempDir dir;
  const fs::path image = dir.path() / "disk.img";
  const fs::path crash = dir.path() / "crash.img";
  const fs::path at = dir.path() / "mnt";
  fs::create_directory(at);
  if (!Succeeds("truncate -s 8M " + Quoted(image)) || !Succeeds("mkfs.ext4 -q -F " + Quoted(image))) {
    GTEST_SKIP() << "mkfs.ext4 cannot make an image here";
  }
  const std::map<std::string, std::string> made = {
      {"A.MON", "new A.MON"}, {"B.ANS", "new B.ANS, longer"}, {"C.TXT", "new C.TXT"}};
  // The old set, on the disk.
  {
    LoopMount disk(image, at);
    if (!disk.mounted()) GTEST_SKIP() << "no loop device can be had";
    for (const std::string& name : kSet) std::ofstream(at / name, std::ios::binary) << "old " + name;
  }
  const fs::path pristine = dir.path() / "old.img";
  fs::copy_file(image, pristine);
  const std::map<std::string, std::string> old = {
      {"A.MON", "old A.MON"}, {"B.ANS", "old B.ANS"}, {"C.TXT", "old C.TXT"}};
  const std::string folder = at.string();
  const auto writer = [&] {
    FileSet set(folder);
    for (const std::string& name : kSet) set.replace(folder + "/" + name).write(made.at(name));
    set.commit();
    return 0;
  };
  std::set<std::string> sides;
  std::set<std::string> devices;
  int recovered = 0;
  long stop = 1;
  for (;; ++stop) {
    fs::copy_file(pristine, image, fs::copy_options::overwrite_existing);
    bool ended = false;
    std::string firstDevice;
    {
      LoopMount disk(image, at);
      ASSERT_TRUE(disk.mounted()) << "stop " << stop << ": " << disk.why();
      firstDevice = disk.device();
      {
        TracedChild child(writer);
        TracedChild::Call call;
        for (long n = 0; n < stop && !ended; ++n) ended = !child.toNextCall(call);
        if (!ended) child.kill();
      }
      // What the disk holds now: the image as the loop device wrote it,
      // without the pages the kernel still keeps.
      fs::copy_file(image, crash, fs::copy_options::overwrite_existing);
    }
    // Every other stop on the same device number, the others on another.
    std::optional<LoopMount> other;
    if (stop % 2 == 1) other.emplace(pristine, fs::path());  // holds the first free number
    {
      LoopMount again(crash, at, stop % 2 == 0 ? firstDevice : "");
      ASSERT_TRUE(again.mounted()) << "stop " << stop << ": " << again.why();
      devices.insert(again.device() == firstDevice ? "same" : "other");
      other.reset();
      std::optional<CommitRecovery> recovery;
      EXPECT_NO_THROW(recovery = RecoverCommit(folder)) << "stop " << stop;
      const auto now = Contents(at);
      EXPECT_TRUE(now == old || now == made) << "stop " << stop << ": a mixed or torn set";
      EXPECT_FALSE(fs::exists(at / kJournalName)) << "stop " << stop;
      if (recovery) {
        EXPECT_EQ(recovery->files.size(), 3u) << "stop " << stop;
        EXPECT_EQ(recovery->way == CommitWay::Forward, now == made)
            << "stop " << stop << ": " << RecoveryLine(*recovery);
      }
      sides.insert(now == old ? "old" : "new");
      if (recovery) ++recovered;
    }
    if (ended) break;
  }
  EXPECT_EQ(sides, (std::set<std::string>{"old", "new"}));
  EXPECT_EQ(devices, (std::set<std::string>{"same", "other"}));
  RecordProperty("stops", static_cast<int>(stop));
  RecordProperty("recovered", recovered);
  EXPECT_GT(recovered, 0);
}

}  // namespace
