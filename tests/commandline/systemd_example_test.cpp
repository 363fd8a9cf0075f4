// The example systemd service and timer: checked by systemd-analyze where
// it is installed, and their commands run as the service runs them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_placardo.h"
#include "support/harness.h"
#include "support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

const fs::path kUnits = "packaging/systemd";
const std::string kService = "placardo-bulletin.service";
const std::string kTimer = "placardo-bulletin.timer";

// A unit file with its BBS folder moved to `folder` and, when `program` is
// given, placardo named by that path.
std::string Moved(const std::string& name, const std::string& folder, const std::string& program = "") {
  std::string text = e2e::ReadBytes(SourceDir() / kUnits / name);
  for (std::size_t at = 0; (at = text.find("/srv/bbs", at)) != std::string::npos; at += folder.size()) {
    text.replace(at, 8, folder);
  }
  if (!program.empty()) {
    for (std::size_t at = 0; (at = text.find("=placardo ", at)) != std::string::npos; at += program.size()) {
      text.replace(at + 1, 8, program);
    }
  }
  return text;
}

// The service's ExecStart command lines, in order.
std::vector<std::string> Commands(const std::string& service) {
  std::vector<std::string> commands;
  std::istringstream lines(service);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("ExecStart=")) commands.push_back(line.substr(10));
  }
  return commands;
}

}  // namespace

TEST(SystemdExample, TheUnitsVerify) {
  if (std::system("command -v systemd-analyze > /dev/null") != 0)
    GTEST_SKIP() << "systemd-analyze is missing";
  const fs::path program = e2e::BuiltProgram("placardo");
  ASSERT_TRUE(fs::exists(program)) << "BBS_BINARY_DIR names the build folder";
  TempDir dir;
  fs::create_directory("BBS");
  const std::string folder = (dir.path() / "BBS").string();
  for (const std::string& name : {kService, kTimer}) dir.write(name, Moved(name, folder, program.string()));
  const std::string verify = "systemd-analyze verify --man=no " + e2e::ShellQuoted(kService) + " " +
                             e2e::ShellQuoted(kTimer) + " 2>&1";
  const e2e::CommandResult result = e2e::RunCommand(verify);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "");
  // The check is one that finds a fault: a program that is not there.
  dir.write(kService, Moved(kService, folder, folder + "/no-such-placardo"));
  EXPECT_NE(e2e::RunCommand(verify).status, 0);
}

TEST(SystemdExample, TheServiceMakesTheBulletinAndAnEmptyTextKeepsIt) {
  TempDir dir;
  fs::create_directory("BBS");
  const std::vector<std::string> commands = Commands(Moved(kService, (dir.path() / "BBS").string()));
  ASSERT_EQ(commands.size(), 2u);
  const auto runAll = [&] {
    int status = 0;
    for (const std::string& command : commands) {
      const CommandRun run = RunScript(command, dir.path());
      status = run.status;
      if (status != 0) break;
    }
    return status;
  };
  dir.write("BBS/WEEKLY.TXT", "Backups every night.\r\n");
  ASSERT_EQ(runAll(), 0);
  const std::string display = dir.read("BBS/BULL1.BBS");
  EXPECT_NE(display.find("Backups every night."), std::string::npos);
  // A text that did not come: the unit fails, the bulletin stays.
  dir.write("BBS/WEEKLY.TXT", "");
  EXPECT_EQ(runAll(), 1);
  EXPECT_EQ(dir.read("BBS/BULL1.BBS"), display);
}
