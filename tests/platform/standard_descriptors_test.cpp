#include "platform/process/standard_descriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/child_run.h"

namespace {

// Whether `fd` is open on /dev/null for reading (0) or writing (1, 2).
bool OnDevNull(int fd) {
  struct stat opened {};
  struct stat null {};
  if (::fstat(fd, &opened) != 0 || ::stat("/dev/null", &null) != 0) return false;
  const int mode = ::fcntl(fd, F_GETFL) & O_ACCMODE;
  return S_ISCHR(opened.st_mode) && opened.st_rdev == null.st_rdev && mode == (fd == 0 ? O_RDONLY : O_WRONLY);
}

}  // namespace

TEST(StandardDescriptors, EachClosedOneGetsDevNullAndAClosedInputIsKnown) {
  // Which of 0, 1, 2 are closed before the call, as bits.
  for (int closed = 0; closed < 8; ++closed) {
    SCOPED_TRACE(closed);
    const ChildEnd end = RunInChild(
        [closed] {
          struct stat before[3]{};
          for (int fd = 0; fd <= 2; ++fd) {
            if (closed & (1 << fd)) {
              ::close(fd);
            } else if (::fstat(fd, &before[fd]) != 0) {
              return 10 + fd;
            }
          }
          FillClosedStandardDescriptors();
          for (int fd = 0; fd <= 2; ++fd) {
            struct stat now {};
            if (::fstat(fd, &now) != 0) return 20 + fd;
            if ((closed & (1 << fd)) ? !OnDevNull(fd) : now.st_ino != before[fd].st_ino) return 30 + fd;
          }
          // The next file opened takes the first free number above them.
          const int next = ::open("/dev/null", O_RDONLY);
          if (next < 3) return 40;
          return StandardInputWasClosed() == ((closed & 1) != 0) ? 0 : 50;
        },
        10000);
    ASSERT_TRUE(end.ended);
    EXPECT_EQ(end.status, 0);
  }
}
