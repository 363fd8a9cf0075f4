// `cmake --install` puts exactly the two programs and their manual pages
// under the prefix, and the installed programs run.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& text) { return e2e::ShellQuoted(text); }

TEST(Install, ProgramsAndManualPagesUnderThePrefix) {
  if (std::system("command -v cmake >/dev/null 2>&1") != 0) GTEST_SKIP() << "cmake is not installed";
  const char* binaries = std::getenv("BBS_BINARY_DIR");
  ASSERT_NE(binaries, nullptr) << "BBS_BINARY_DIR names the build folder";
  const fs::path prefix = fs::temp_directory_path() / ("bbs-install-" + std::to_string(getpid()));
  fs::remove_all(prefix);
  struct RemovePrefix {
    fs::path path;
    ~RemovePrefix() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } removePrefix{prefix};

  const std::string install =
      "cmake --install " + Quoted(binaries) + " --prefix " + Quoted(prefix.string()) + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0) << install;

  std::set<std::string> installed;
  for (const auto& entry : fs::recursive_directory_iterator(prefix))
    if (entry.is_regular_file()) installed.insert(fs::relative(entry.path(), prefix).string());
  // The manual pages are compressed when gzip was found at configure time.
  const bool compressed = installed.count("share/man/man1/placardo.1.gz") > 0;
  const std::string page = compressed ? ".1.gz" : ".1";
  EXPECT_EQ(installed, (std::set<std::string>{"bin/placardo", "bin/borduro", "share/man/man1/placardo" + page,
                                              "share/man/man1/borduro" + page}));

  for (const char* program : {"placardo", "borduro"}) {
    const fs::path path = prefix / "bin" / program;
    EXPECT_EQ(access(path.c_str(), X_OK), 0) << path;
    // Not on a terminal here: the installed program refuses with status 2.
    const int status = std::system((Quoted(path.string()) + " < /dev/null > /dev/null 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2) << program;
  }
  if (compressed && std::system("command -v gzip >/dev/null 2>&1") == 0) {
    const std::string check = "gzip -dc " + Quoted((prefix / "share/man/man1/placardo.1.gz").string()) +
                              " | head -1 | grep -q '^.TH PLACARDO 1'";
    EXPECT_EQ(std::system(check.c_str()), 0);
  }
}

}  // namespace
