// The README's commands for scripts, run as they stand there: the blocks
// marked for this test are read from README.md itself, so that a command
// changed in the text is tried again. The installed programs are the built
// ones, the installed samples those of demo/, and `less` a stand-in that
// copies its input (a pipe has no terminal to page on).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "run_placardo.h"
#include "support/harness.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

// The lines of every fenced block that follows a line naming this test.
std::vector<std::vector<std::string>> MarkedBlocks() {
  std::ifstream readme(SourceDir() / "README.md");
  std::vector<std::vector<std::string>> blocks;
  bool marked = false;
  bool inside = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.find("readme_scripts_test.cpp") != std::string::npos) {
      marked = true;
    } else if (marked && line.starts_with("```")) {
      inside = !inside;
      if (inside) {
        blocks.emplace_back();
      } else {
        marked = false;
      }
    } else if (inside) {
      blocks.back().push_back(line);
    }
  }
  return blocks;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

TEST(ReadmeScripts, ANewFolderIsSetUpAndItsBulletinMade) {
  const auto blocks = MarkedBlocks();
  ASSERT_EQ(blocks.size(), 3u) << "README.md marks three blocks for this test";
  TempDir dir{TempPlace::Memory};
  // The installed samples, a home folder, and the stand-in pager.
  const fs::path share = dir.path() / "share" / "placardo";
  fs::create_directories(share / "styles");
  fs::create_directories(share / "examples");
  for (const char* style : {"GLOW.STY", "TWIN.STY"}) fs::copy(SourceDir() / "demo" / style, share / "styles");
  fs::copy(SourceDir() / "demo" / "BULLETIN.TXT", share / "examples");
  fs::create_directories(dir.path() / "home");
  fs::create_directories(dir.path() / "stand-ins");
  dir.write("stand-ins/less", "#!/bin/sh\nexec cat\n");
  fs::permissions(dir.path() / "stand-ins" / "less", fs::perms::owner_all);

  std::string script = "set -e\nexport HOME=" + e2e::ShellQuoted((dir.path() / "home").string()) +
                       "\nPATH=" + e2e::ShellQuoted((dir.path() / "stand-ins").string()) + ":$PATH\n";
  for (const std::string& line : blocks[0]) {
    script += Replaced(line, "/usr/local/share/placardo", share.string()) + "\n";
  }
  const CommandRun run = RunScript(script, dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  // The one note of the run: the GLOW display was added to the ANSI file only.
  EXPECT_EQ(
      run.err,
      "placardo: note: an external style writes the ANSI file only; OUT/BULL.MON and OUT/BULL.TXT are left "
      "as they were\n");
  EXPECT_NE(run.out.find("Backups run every night"), std::string::npos);
  EXPECT_NE(run.out.find("Call again soon"), std::string::npos);
  EXPECT_NE(run.out.find("bbs-name: The Night Owl BBS\n"), std::string::npos);
  for (const char* name : {"BULL.ANS", "BULL.MON", "BULL.TXT"}) {
    EXPECT_TRUE(fs::exists(dir.path() / "home" / "bbs" / "OUT" / name)) << name;
  }
}

TEST(ReadmeScripts, TheCrontabLineWorksInANewFolder) {
  const auto blocks = MarkedBlocks();
  ASSERT_EQ(blocks.size(), 3u);
  const std::vector<std::string>& crontab = blocks[2];
  ASSERT_EQ(crontab.size(), 2u);
  EXPECT_EQ(crontab[0], "PATH=/usr/local/bin:/usr/bin:/bin");
  // The command: what follows the five time fields.
  std::istringstream fields(crontab[1]);
  std::string field;
  for (int i = 0; i < 5; ++i) fields >> field;
  std::string command;
  std::getline(fields, command);
  TempDir dir{TempPlace::Memory};
  const fs::path bbs = dir.path() / "srv" / "bbs";
  fs::create_directories(bbs);
  dir.write("srv/bbs/WEEKLY.TXT", "The weekly news\r\n");
  command = Replaced(command, "/srv/bbs", bbs.string());
  // As cron starts it: PATH alone (the built programs for /usr/local/bin),
  // no terminal, no standard input; twice, as on two Mondays.
  const std::string programs = e2e::BuiltProgram("placardo").parent_path().string();
  for (int monday = 1; monday <= 2; ++monday) {
    const CommandRun run = RunScript("exec env -i PATH=" + e2e::ShellQuoted(programs + ":/usr/bin:/bin") +
                                         " sh -c " + e2e::ShellQuoted(command) + " 0<&-",
                                     dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
  }
  for (const char* name : {"BULL1.BBS", "BULL1.MON", "BULL1.TXT"}) {
    EXPECT_NE(dir.read("srv/bbs/" + std::string(name)).find("The weekly news"), std::string::npos) << name;
  }
}

TEST(ReadmeScripts, SavedSettingsAreRestoredByteForByte) {
  const auto blocks = MarkedBlocks();
  ASSERT_EQ(blocks.size(), 3u);
  std::vector<std::string> lines = blocks[1];
  ASSERT_GT(lines.size(), 1u);
  TempDir dir{TempPlace::Memory};
  const fs::path bbs = dir.path() / "srv" / "bbs";
  fs::create_directories(bbs);
  for (std::string& line : lines) line = Replaced(line, "/srv/bbs", bbs.string());
  // Settings of every kind; saved (the block's first line); changed; then
  // the rest of the block.
  const std::string set = "placardo --dir " + e2e::ShellQuoted(bbs.string()) +
                          " config --bbs-name 'Caf\xC3\xA9 \"Owl\"' --footer ' ' --ansi out/Bull.ans"
                          " --frame-colour 'grey blink on cyan' --style-add twin --style-3 Glow";
  ASSERT_EQ(RunScript(set, dir.path()).status, 0);
  std::map<std::string, std::string> saved;
  for (const auto& entry : fs::directory_iterator(bbs))
    saved[entry.path().filename()] = e2e::ReadBytes(entry.path());
  std::string restore;
  for (std::size_t i = 1; i < lines.size(); ++i) restore += lines[i] + "\n";
  const std::string script = lines[0] + "\nplacardo --dir " + e2e::ShellQuoted(bbs.string()) +
                             " config --bbs-name Other --footer Other --frame-colour red --style-1 '<NULL>'"
                             " --name-colour 'white on blue'\n" +
                             restore;
  const CommandRun run = RunScript("exec bash -c " + e2e::ShellQuoted("set -e\n" + script), dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  for (const auto& [name, bytes] : saved) EXPECT_EQ(e2e::ReadBytes(bbs / name), bytes) << name;
}
