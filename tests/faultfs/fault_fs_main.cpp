// A small FUSE file system for the tests: it passes every call through to a
// folder (the backing folder) and, on demand, fails chosen calls with the
// error a real device or server gives (EIO, ENOSPC ...), offers no swap of
// two names (RENAME_EXCHANGE) or no locks, or stalls a call until it is let
// go: what NFS, CIFS, a full or failing disk and a hung server do to a
// writer, on this machine.
//
//   bbs_faultfs [--no-exchange] [--no-locks] BACKING MOUNTPOINT
//
// It runs in the foreground. Once mounted it writes "ready" on standard
// output; then it reads commands from standard input, one a line, and
// answers each with "ok" once it is in force:
//   fail OP ERRNO [PART]  every later OP on a path holding PART (any path
//                         without one) fails with ERRNO (a name: EIO ...)
//   stall OP [PART]       the next such OP waits until "go"; "stalled OP
//                         PATH" is written when it begins to wait
//   go                    lets a stalled call go on (and stalls no more)
//   clear                 no more failures or stalls
// OP is one of create open read write flush fsync fsyncdir release rename
// unlink link mkdir rmdir symlink truncate chmod chown utimens setxattr
// statfs fallocate. SIGTERM, SIGINT or SIGHUP unmount it and end it.

#define FUSE_USE_VERSION 31

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

int backing = -1;  // the backing folder
std::string backingPath;
bool noExchange = false;

struct Fault {
  std::string op;
  int error = 0;
  std::string part;
};

std::mutex mutex;
std::condition_variable released;
std::vector<Fault> faults;
std::vector<Fault> stalls;  // error unused
bool letGo = false;

void Say(const std::string& line) {
  const std::string text = line + "\n";
  (void)!::write(STDOUT_FILENO, text.data(), text.size());
}

// The path below the backing folder.
std::string Relative(const char* path) {
  if (path == nullptr || path[0] == '\0' || std::strcmp(path, "/") == 0) return ".";
  return path + 1;
}

bool Matches(const Fault& fault, const char* op, const char* path) {
  if (fault.op != op) return false;
  if (fault.part.empty()) return true;
  return path != nullptr && std::strstr(path, fault.part.c_str()) != nullptr;
}

// 0, or the negative errno the call is to fail with; waits first where the
// call is to stall.
int Injected(const char* op, const char* path) {
  std::unique_lock lock(mutex);
  for (auto stall = stalls.begin(); stall != stalls.end(); ++stall) {
    if (!Matches(*stall, op, path)) continue;
    stalls.erase(stall);
    letGo = false;
    Say(std::string("stalled ") + op + " " + (path ? path : "-"));
    released.wait(lock, [] { return letGo; });
    break;
  }
  for (const Fault& fault : faults) {
    if (Matches(fault, op, path)) return -fault.error;
  }
  return 0;
}

int Result(int done) { return done == -1 ? -errno : 0; }

#define INJECT(op, path)                                    \
  do {                                                      \
    if (const int e = Injected(op, path); e != 0) return e; \
  } while (false)

void* Init(fuse_conn_info*, fuse_config* config) {
  // Identities of the backing files, as the writer compares them; nothing
  // cached, so that a rename or a link shows at once.
  config->use_ino = 1;
  config->hard_remove = 1;
  config->entry_timeout = 0;
  config->attr_timeout = 0;
  config->negative_timeout = 0;
  return nullptr;
}

int GetAttr(const char* path, struct stat* info, fuse_file_info* file) {
  if (file != nullptr) return Result(::fstat(static_cast<int>(file->fh), info));
  return Result(::fstatat(backing, Relative(path).c_str(), info, AT_SYMLINK_NOFOLLOW));
}

int Access(const char* path, int mask) {
  return Result(::faccessat(backing, Relative(path).c_str(), mask, AT_EACCESS));
}

int ReadLink(const char* path, char* buffer, size_t size) {
  const ssize_t length = ::readlinkat(backing, Relative(path).c_str(), buffer, size - 1);
  if (length < 0) return -errno;
  buffer[length] = '\0';
  return 0;
}

int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
            fuse_readdir_flags) {
  const int fd = ::openat(backing, Relative(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -errno;
  DIR* folder = ::fdopendir(fd);
  if (folder == nullptr) {
    ::close(fd);
    return -errno;
  }
  while (const dirent* entry = ::readdir(folder)) {
    struct stat info {};
    info.st_ino = entry->d_ino;
    info.st_mode = static_cast<mode_t>(entry->d_type) << 12;
    if (fill(buffer, entry->d_name, &info, 0, static_cast<fuse_fill_dir_flags>(0))) break;
  }
  ::closedir(folder);
  return 0;
}

int MakeDir(const char* path, mode_t mode) {
  INJECT("mkdir", path);
  return Result(::mkdirat(backing, Relative(path).c_str(), mode));
}

int Unlink(const char* path) {
  INJECT("unlink", path);
  return Result(::unlinkat(backing, Relative(path).c_str(), 0));
}

int RemoveDir(const char* path) {
  INJECT("rmdir", path);
  return Result(::unlinkat(backing, Relative(path).c_str(), AT_REMOVEDIR));
}

int Symlink(const char* to, const char* path) {
  INJECT("symlink", path);
  return Result(::symlinkat(to, backing, Relative(path).c_str()));
}

int Rename(const char* from, const char* to, unsigned int flags) {
  // As NFS, CIFS and many FUSE file systems: no swap of two names.
  if (noExchange && (flags & RENAME_EXCHANGE) != 0) return -EINVAL;
  INJECT("rename", to);
  INJECT("rename", from);
  return Result(::renameat2(backing, Relative(from).c_str(), backing, Relative(to).c_str(), flags));
}

int Link(const char* from, const char* to) {
  INJECT("link", to);
  return Result(::linkat(backing, Relative(from).c_str(), backing, Relative(to).c_str(), 0));
}

int ChangeMode(const char* path, mode_t mode, fuse_file_info* file) {
  INJECT("chmod", path);
  if (file != nullptr) return Result(::fchmod(static_cast<int>(file->fh), mode));
  return Result(::fchmodat(backing, Relative(path).c_str(), mode, 0));
}

int ChangeOwner(const char* path, uid_t user, gid_t group, fuse_file_info* file) {
  INJECT("chown", path);
  if (file != nullptr) return Result(::fchown(static_cast<int>(file->fh), user, group));
  return Result(::fchownat(backing, Relative(path).c_str(), user, group, AT_SYMLINK_NOFOLLOW));
}

int Truncate(const char* path, off_t size, fuse_file_info* file) {
  INJECT("truncate", path);
  if (file != nullptr) return Result(::ftruncate(static_cast<int>(file->fh), size));
  const int fd = ::openat(backing, Relative(path).c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return -errno;
  const int done = Result(::ftruncate(fd, size));
  ::close(fd);
  return done;
}

int SetTimes(const char* path, const struct timespec times[2], fuse_file_info* file) {
  INJECT("utimens", path);
  if (file != nullptr) return Result(::futimens(static_cast<int>(file->fh), times));
  return Result(::utimensat(backing, Relative(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
}

int Create(const char* path, mode_t mode, fuse_file_info* file) {
  INJECT("create", path);
  const int fd = ::openat(backing, Relative(path).c_str(), file->flags | O_CLOEXEC, mode);
  if (fd < 0) return -errno;
  file->fh = static_cast<uint64_t>(fd);
  return 0;
}

int Open(const char* path, fuse_file_info* file) {
  INJECT("open", path);
  const int fd = ::openat(backing, Relative(path).c_str(), file->flags | O_CLOEXEC);
  if (fd < 0) return -errno;
  file->fh = static_cast<uint64_t>(fd);
  return 0;
}

int Read(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info* file) {
  INJECT("read", path);
  const ssize_t got = ::pread(static_cast<int>(file->fh), buffer, size, offset);
  return got < 0 ? -errno : static_cast<int>(got);
}

int Write(const char* path, const char* buffer, size_t size, off_t offset, fuse_file_info* file) {
  INJECT("write", path);
  const ssize_t wrote = ::pwrite(static_cast<int>(file->fh), buffer, size, offset);
  return wrote < 0 ? -errno : static_cast<int>(wrote);
}

int StatFs(const char* path, struct statvfs* info) {
  INJECT("statfs", path);
  return Result(::fstatvfs(backing, info));
}

int Flush(const char* path, fuse_file_info*) {
  INJECT("flush", path);
  return 0;
}

int Release(const char* path, fuse_file_info* file) {
  ::close(static_cast<int>(file->fh));
  // The close has happened: a failure now is what a server that lost the
  // last writes says.
  INJECT("release", path);
  return 0;
}

int Fsync(const char* path, int dataOnly, fuse_file_info* file) {
  INJECT("fsync", path);
  const int fd = static_cast<int>(file->fh);
  return Result(dataOnly ? ::fdatasync(fd) : ::fsync(fd));
}

int OpenDir(const char* path, fuse_file_info* file) {
  INJECT("opendir", path);
  file->fh = 0;
  return 0;
}

int FsyncDir(const char* path, int, fuse_file_info*) {
  INJECT("fsyncdir", path);
  const int fd = ::openat(backing, Relative(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -errno;
  const int done = Result(::fsync(fd));
  ::close(fd);
  return done;
}

int Allocate(const char* path, int mode, off_t offset, off_t length, fuse_file_info* file) {
  INJECT("fallocate", path);
  return Result(::fallocate(static_cast<int>(file->fh), mode, offset, length));
}

// Extended attributes have no *at calls: the backing path in full.
std::string BackingPath(const char* path) { return backingPath + "/" + Relative(path); }

int SetXattr(const char* path, const char* name, const char* value, size_t size, int flags) {
  INJECT("setxattr", path);
  return Result(::lsetxattr(BackingPath(path).c_str(), name, value, size, flags));
}

int GetXattr(const char* path, const char* name, char* value, size_t size) {
  const ssize_t got = ::lgetxattr(BackingPath(path).c_str(), name, value, size);
  return got < 0 ? -errno : static_cast<int>(got);
}

int ListXattr(const char* path, char* list, size_t size) {
  const ssize_t got = ::llistxattr(BackingPath(path).c_str(), list, size);
  return got < 0 ? -errno : static_cast<int>(got);
}

int RemoveXattr(const char* path, const char* name) {
  INJECT("setxattr", path);
  return Result(::lremovexattr(BackingPath(path).c_str(), name));
}

// Without locks: every lock fails, as on NFS without its lock daemon.
int NoLock(const char*, fuse_file_info*, int, struct flock*) { return -ENOLCK; }
int NoFlock(const char*, fuse_file_info*, int) { return -ENOLCK; }

const std::map<std::string, int> kErrors = {
    {"EIO", EIO},     {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT}, {"EROFS", EROFS},         {"EACCES", EACCES},
    {"EPERM", EPERM}, {"ENOMEM", ENOMEM}, {"ESTALE", ESTALE}, {"ETIMEDOUT", ETIMEDOUT}, {"EFBIG", EFBIG},
};

// The commands of standard input, for as long as it is open.
void Commands() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    {
      const std::lock_guard lock(mutex);
      if (command == "fail") {
        Fault fault;
        std::string error;
        words >> fault.op >> error >> fault.part;
        const auto found = kErrors.find(error);
        if (found == kErrors.end()) {
          Say("unknown error " + error);
          continue;
        }
        fault.error = found->second;
        faults.push_back(fault);
      } else if (command == "stall") {
        Fault stall;
        words >> stall.op >> stall.part;
        stalls.push_back(stall);
      } else if (command == "go") {
        letGo = true;
        stalls.clear();
        released.notify_all();
      } else if (command == "clear") {
        faults.clear();
        stalls.clear();
        letGo = true;
        released.notify_all();
      } else {
        Say("unknown command " + command);
        continue;
      }
    }
    Say("ok");
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool noLocks = false;
  std::vector<std::string> places;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--no-exchange") {
      noExchange = true;
    } else if (arg == "--no-locks") {
      noLocks = true;
    } else {
      places.push_back(arg);
    }
  }
  if (places.size() != 2) {
    std::fprintf(stderr, "usage: bbs_faultfs [--no-exchange] [--no-locks] BACKING MOUNTPOINT\n");
    return 2;
  }
  backingPath = places[0];
  backing = ::open(places[0].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (backing < 0) {
    std::perror(places[0].c_str());
    return 1;
  }
  ::umask(0);
  fuse_operations operations{};
  operations.init = Init;
  operations.getattr = GetAttr;
  operations.access = Access;
  operations.readlink = ReadLink;
  operations.opendir = OpenDir;
  operations.readdir = ReadDir;
  operations.mkdir = MakeDir;
  operations.unlink = Unlink;
  operations.rmdir = RemoveDir;
  operations.symlink = Symlink;
  operations.rename = Rename;
  operations.link = Link;
  operations.chmod = ChangeMode;
  operations.chown = ChangeOwner;
  operations.truncate = Truncate;
  operations.utimens = SetTimes;
  operations.create = Create;
  operations.open = Open;
  operations.read = Read;
  operations.write = Write;
  operations.statfs = StatFs;
  operations.flush = Flush;
  operations.release = Release;
  operations.fsync = Fsync;
  operations.fsyncdir = FsyncDir;
  operations.fallocate = Allocate;
  operations.setxattr = SetXattr;
  operations.getxattr = GetXattr;
  operations.listxattr = ListXattr;
  operations.removexattr = RemoveXattr;
  if (noLocks) {
    operations.lock = NoLock;
    operations.flock = NoFlock;
  }
  // The kernel checks permissions by the mode bits, as on a local disk.
  char program[] = "bbs_faultfs";
  char option[] = "-o";
  char permissions[] = "default_permissions";
  char* fuseArgv[] = {program, option, permissions, nullptr};
  fuse_args args = FUSE_ARGS_INIT(3, fuseArgv);
  fuse* fs = fuse_new(&args, &operations, sizeof operations, nullptr);
  if (fs == nullptr) return 1;
  if (fuse_mount(fs, places[1].c_str()) != 0) {
    fuse_destroy(fs);
    return 1;
  }
  fuse_session* session = fuse_get_session(fs);
  fuse_set_signal_handlers(session);
  Say("ready");
  std::thread(Commands).detach();
  const int status = fuse_loop_mt(fs, 0);
  fuse_remove_signal_handlers(session);
  fuse_unmount(fs);
  fuse_destroy(fs);
  return status == 0 ? 0 : 1;
}
