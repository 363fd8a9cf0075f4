#include "platform/terminal/child_process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/process/failure.h"
#include "platform/terminal/runtime.h"
#include "support/headless_backend.h"

namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for one test, putting it back after.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (previous_) {
      setenv(name_, previous_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

class ChildProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = fs::temp_directory_path() / ("child-process-test-" + std::to_string(getpid()));
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(directory_); }

  // A stand-in interpreter that records its arguments, one a line, and ends
  // with status 7.
  std::string recordingInterpreter() {
    fs::path script = directory_ / "recording shell";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << (directory_ / "arguments").string()
                          << "\"\nexit 7\n";
    fs::permissions(script, fs::perms::owner_all);
    return script.string();
  }
  std::string read(const std::string& name) {
    std::ifstream in(directory_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  HeadlessBackend backend_;
  ScopedInstall<Backend> installed_{backend_};
  fs::path directory_;
};

TEST_F(ChildProcessTest, InterpreterComesFromComspecThenShell) {
  struct Case {
    std::optional<std::string> comspec;
    std::optional<std::string> shell;
    std::string interpreter;
  };
  const std::vector<Case> cases = {
      {"/usr/bin/comspec-shell", "/bin/bash", "/usr/bin/comspec-shell"},
      {std::nullopt, "/bin/bash", "/bin/bash"},
      {"", "/bin/dash", "/bin/dash"},
      {std::nullopt, std::nullopt, "/bin/sh"},
      {std::nullopt, "", "/bin/sh"},
  };
  for (const Case& c : cases) {
    ScopedEnvironment comspec("COMSPEC", c.comspec);
    ScopedEnvironment shell("SHELL", c.shell);
    EXPECT_EQ(CommandInterpreter(), c.interpreter);
  }
}

TEST_F(ChildProcessTest, CommandLineGoesToTheInterpreterWithDashC) {
  ScopedEnvironment comspec("COMSPEC", recordingInterpreter());
  EXPECT_EQ(RunThroughInterpreter("edit BULLETIN.TXT"), 7);
  EXPECT_EQ(read("arguments"), "-c\nedit BULLETIN.TXT\n");
  EXPECT_EQ(backend_.suspends(), 1);
  EXPECT_EQ(backend_.resumes(), 1);
}

TEST_F(ChildProcessTest, InteractiveInterpreterGetsNoArguments) {
  ScopedEnvironment comspec("COMSPEC", recordingInterpreter());
  EXPECT_EQ(RunInteractiveInterpreter(), 7);
  EXPECT_EQ(read("arguments"), "\n");
  EXPECT_EQ(backend_.resumes(), 1);
}

TEST_F(ChildProcessTest, MissingInterpreterIsFileNotFoundAndTheTerminalComesBack) {
  ScopedEnvironment comspec("COMSPEC", (directory_ / "no-such-shell").string());
  try {
    RunThroughInterpreter("true");
    ADD_FAILURE() << "a missing interpreter was started";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 53);
  }
  EXPECT_EQ(backend_.suspends(), 1);
  EXPECT_EQ(backend_.resumes(), 1);
}

TEST_F(ChildProcessTest, InterpreterWithoutExecutePermissionIsAccessError) {
  fs::path script = directory_ / "not-executable";
  std::ofstream(script) << "#!/bin/sh\n";
  fs::permissions(script, fs::perms::owner_read | fs::perms::owner_write);
  ScopedEnvironment comspec("COMSPEC", script.string());
  try {
    RunThroughInterpreter("true");
    ADD_FAILURE() << "a file without execute permission was started";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 75);
  }
}

TEST_F(ChildProcessTest, ExitStatusComesBack) {
  ScopedEnvironment comspec("COMSPEC", "/bin/sh");
  EXPECT_EQ(RunThroughInterpreter("exit 3"), 3);
  EXPECT_EQ(RunThroughInterpreter("no-such-command-anywhere 2>/dev/null"), 127);
  EXPECT_EQ(RunThroughInterpreter("kill -TERM $$"), 128 + 15);
}

TEST_F(ChildProcessTest, KeyboardInterruptIsTheChildsAlone) {
  // The child interrupts its parent, as Ctrl-C on the shared terminal
  // would: the program must ignore it while the child runs.
  ScopedEnvironment comspec("COMSPEC", "/bin/sh");
  EXPECT_EQ(RunThroughInterpreter("kill -INT $PPID; exit 0"), 0);
}

TEST_F(ChildProcessTest, AChildStoppedFromTheTerminalIsContinued) {
  // As Ctrl-Z in an editor stops it: nobody but the program could continue
  // it, and until then it would keep the terminal.
  ScopedEnvironment comspec("COMSPEC", "/bin/sh");
  EXPECT_EQ(RunThroughInterpreter("kill -TSTP $$; exit 5"), 5);
}

TEST_F(ChildProcessTest, QuotedArgumentsArriveUnchanged) {
  ScopedEnvironment comspec("COMSPEC", "/bin/sh");
  const std::vector<std::string> texts = {
      "plain", "two words",         "it's", "", "$HOME `date` \"q\" \\ ; | & * ? ~ #", "'",
      "a'b'c", "C:\\BBS\\NEWS.TXT",
  };
  const std::string out = QuoteArgument((directory_ / "out").string());
  for (const std::string& text : texts) {
    ASSERT_EQ(RunThroughInterpreter("printf %s " + QuoteArgument(text) + " > " + out), 0) << text;
    EXPECT_EQ(read("out"), text);
  }
  EXPECT_EQ(QuoteArgument("it's"), "'it'\\''s'");
  EXPECT_EQ(QuoteArgument(""), "''");
}

}  // namespace
