// `cmake --install` and `make install` put exactly the two programs, their
// manual pages, the sample styles and bulletin and the licence under the
// prefix (below DESTDIR for make), the data files byte for byte as in the
// sources, and the installed programs run.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& text) { return e2e::ShellQuoted(text); }

struct InstallCase {
  const char* name;
  // The command, given the source folder, the build folder and a scratch
  // folder; and where the prefix lands inside the scratch folder.
  std::string (*command)(const std::string& source, const std::string& build, const fs::path& scratch);
  const char* prefixInScratch;
};

const InstallCase kCases[] = {
    {"CmakeInstallWithPrefix",
     [](const std::string&, const std::string& build, const fs::path& scratch) {
       return "cmake --install " + Quoted(build) + " --prefix " + Quoted((scratch / "prefix").string());
     },
     "prefix"},
    {"MakeInstallWithDestdirAndPrefix",
     [](const std::string& source, const std::string& build, const fs::path& scratch) {
       return "make -s -C " + Quoted(source) + " install BUILD=" + Quoted(build) +
              " JOBS=1 DESTDIR=" + Quoted((scratch / "stage").string()) + " PREFIX=/opt/placardo";
     },
     "stage/opt/placardo"},
};

void PrintTo(const InstallCase& c, std::ostream* out) { *out << c.name; }

class Install : public testing::TestWithParam<InstallCase> {};

TEST_P(Install, ProgramsPagesSamplesAndLicenceUnderThePrefix) {
  const InstallCase& c = GetParam();
  for (const char* tool : {"cmake", "make"}) {
    if (std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) != 0)
      GTEST_SKIP() << tool << " is not installed";
  }
  const char* binaries = std::getenv("BBS_BINARY_DIR");
  const char* sources = std::getenv("BBS_SOURCE_DIR");
  ASSERT_NE(binaries, nullptr) << "BBS_BINARY_DIR names the build folder";
  ASSERT_NE(sources, nullptr) << "BBS_SOURCE_DIR names the source folder";
  const fs::path source = sources;
  const fs::path scratch =
      fs::temp_directory_path() / ("bbs-install-" + std::string(c.name) + "-" + std::to_string(getpid()));
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  struct RemoveScratch {
    fs::path path;
    ~RemoveScratch() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } removeScratch{scratch};

  const std::string install = c.command(source.string(), binaries, scratch) + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0) << install;
  const fs::path prefix = scratch / c.prefixInScratch;

  std::set<std::string> installed;
  for (const auto& entry : fs::recursive_directory_iterator(scratch))
    if (entry.is_regular_file()) installed.insert(fs::relative(entry.path(), prefix).string());
  // The manual pages are compressed when gzip was found at configure time.
  const bool compressed = installed.count("share/man/man1/placardo.1.gz") > 0;
  const std::string page = compressed ? ".1.gz" : ".1";
  EXPECT_EQ(installed,
            (std::set<std::string>{"bin/placardo", "bin/borduro", "share/man/man1/placardo" + page,
                                   "share/man/man1/borduro" + page, "share/placardo/styles/TWIN.STY",
                                   "share/placardo/styles/GLOW.STY", "share/placardo/examples/BULLETIN.TXT",
                                   "share/doc/placardo/LICENSE", "share/bash-completion/completions/placardo",
                                   "share/bash-completion/completions/borduro",
                                   "share/doc/placardo/examples/placardo-bulletin.service",
                                   "share/doc/placardo/examples/placardo-bulletin.timer"}));

  const std::pair<const char*, const char*> copies[] = {
      {"share/placardo/styles/TWIN.STY", "demo/TWIN.STY"},
      {"share/placardo/styles/GLOW.STY", "demo/GLOW.STY"},
      {"share/placardo/examples/BULLETIN.TXT", "demo/BULLETIN.TXT"},
      {"share/doc/placardo/LICENSE", "LICENSE"},
      {"share/bash-completion/completions/placardo", "packaging/bash-completion/placardo"},
      {"share/bash-completion/completions/borduro", "packaging/bash-completion/borduro"},
      {"share/doc/placardo/examples/placardo-bulletin.service",
       "packaging/systemd/placardo-bulletin.service"},
      {"share/doc/placardo/examples/placardo-bulletin.timer", "packaging/systemd/placardo-bulletin.timer"},
  };
  for (const auto& [installedName, sourceName] : copies) {
    EXPECT_EQ(e2e::ReadBytes(prefix / installedName), e2e::ReadBytes(source / sourceName)) << installedName;
  }

  for (const char* program : {"placardo", "borduro"}) {
    const fs::path path = prefix / "bin" / program;
    EXPECT_EQ(access(path.c_str(), X_OK), 0) << path;
    // Not on a terminal here: the installed program refuses with status 2.
    const int status = std::system((Quoted(path.string()) + " < /dev/null > /dev/null 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2) << program;
  }
  if (compressed && std::system("command -v gzip >/dev/null 2>&1") == 0) {
    for (const char* name : {"placardo", "borduro"}) {
      const std::string unpacked = (scratch / (std::string(name) + ".1")).string();
      const std::string unpack =
          "gzip -dc " + Quoted((prefix / "share/man/man1" / (std::string(name) + ".1.gz")).string()) + " > " +
          Quoted(unpacked);
      ASSERT_EQ(std::system(unpack.c_str()), 0) << unpack;
      EXPECT_EQ(e2e::ReadBytes(unpacked), e2e::ReadBytes(source / "man" / (std::string(name) + ".1")))
          << name;
      fs::remove(unpacked);
    }
  }
}

std::string CaseName(const testing::TestParamInfo<InstallCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Commands, Install, testing::ValuesIn(kCases), CaseName);

}  // namespace
