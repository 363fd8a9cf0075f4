#include "platform/process/command_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/harness.h"
#include "support/saved_environment.h"

namespace {

TEST(CommandLookup, TheFirstWordAsTheShellReadsIt) {
  const struct {
    const char* line;
    const char* word;
    bool plain;
  } cases[] = {
      {"emacs -nw", "emacs", true},
      {"   nano", "nano", true},
      {"'/opt/my editor/ed' -x", "/opt/my editor/ed", true},
      {"\"/opt/my editor/ed\"", "/opt/my editor/ed", true},
      {"my\\ editor file", "my editor", true},
      {"LANG=C TERM=vt100 vi -R", "vi", true},
      {"joe;rm -rf x", "joe", true},
      {"$HOME/bin/ed", "$HOME/bin/ed", false},
      {"\"$EDITOR\"", "$EDITOR", false},
      {"~/bin/ed", "~/bin/ed", false},
      {"", "", true},
      {"   ", "", true},
      {"LANG=C", "", true},
  };
  for (const auto& c : cases) {
    bool plain = true;
    EXPECT_EQ(CommandWord(c.line, plain), c.word) << c.line;
    EXPECT_EQ(plain, c.plain) << c.line;
  }
}

TEST(CommandLookup, ProgramsOnPathOrAtAPath) {
  TempDir dir;
  SavedEnvironment environment{"PATH"};
  std::filesystem::create_directories(dir.path() / "bin");
  dir.write("bin/ed", "#!/bin/sh\n");
  dir.write("bin/notes", "not a program\n");
  std::filesystem::create_directory(dir.path() / "bin" / "folder");
  std::filesystem::permissions(dir.path() / "bin/ed", std::filesystem::perms::owner_all);
  std::filesystem::permissions(dir.path() / "bin/notes", std::filesystem::perms::owner_read);
  std::filesystem::permissions(dir.path() / "bin/folder", std::filesystem::perms::owner_all);
  ::setenv("PATH", ("/nowhere:" + (dir.path() / "bin").string()).c_str(), 1);
  const struct {
    const char* line;
    bool exists;
  } cases[] = {
      {"ed -p '*'", true},       {"notes", false},           {"folder", false}, {"VIXOEDIT.EXE /E", false},
      {"bin/ed", true},          {"./bin/ed x", true},       {"./ed", false},   {"bin/notes", false},
      {"/bin/sh -c true", true}, {"$UNKNOWN_TO_US x", true}, {"", false},       {"A=1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(CommandExists(c.line), c.exists) << c.line;
  // An empty entry of PATH is the current directory.
  ::setenv("PATH", ":/nowhere", 1);
  EXPECT_TRUE(CommandExists("bin/ed"));
  std::filesystem::current_path(dir.path() / "bin");
  EXPECT_TRUE(CommandExists("ed"));
  std::filesystem::current_path(dir.path());
}

}  // namespace
