#include "platform/process/failure_messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/files/failure_in_folder.h"
#include "platform/process/failure.h"

namespace {

TEST(FailureWords, PlaceLineAndStatement) {
  const std::string longPath = "/srv/bbs/wildcat/bulletins/weekly/NEWS.TXT";  // 42 characters
  const struct {
    const char* name;
    Failure failure;
    std::string placeLine;  // at most 36 characters
    std::string statement;
  } cases[] = {
      {"path that fits", Failure(53, "", "TEXTS/NEWS.TXT"), "TEXTS/NEWS.TXT",
       "TEXTS/NEWS.TXT: FILE NOT FOUND!"},
      {"long path cut at the left", Failure(76, "", longPath), "...wildcat/bulletins/weekly/NEWS.TXT",
       longPath + ": PATH NOT FOUND!"},
      {"short file", Failure(62, "", "PLSTYLE.CFG"), "PLSTYLE.CFG ends too early",
       "PLSTYLE.CFG: ends too early"},
      {"long short file", Failure(62, "", longPath), "...ns/weekly/NEWS.TXT ends too early",
       longPath + ": ends too early"},
      {"banner", Failure(5), "banner longer than 74 characters", "banner longer than 74 characters"},
      {"no path", Failure(61), "", "DISK FULL!"},
      {"link loop", Failure(75, "", "PLACARDO.CFG", ELOOP), "PLACARDO.CFG symbolic link loop",
       "PLACARDO.CFG: symbolic link loop"},
      // The window keeps its texts; a command line tells what was found.
      {"no access", Failure(75, "", "PLACARDO.CFG", EACCES), "PLACARDO.CFG",
       "PLACARDO.CFG: PATH / FILE ACCESS ERROR! (permission denied)"},
      {"a folder", Failure(75, "", "NEWS", EISDIR), "NEWS", "NEWS: PATH / FILE ACCESS ERROR! (is a folder)"},
      {"a cause found", Failure(75, "", "A.ANS").because("is the text itself"), "A.ANS",
       "A.ANS: PATH / FILE ACCESS ERROR! (is the text itself)"},
      {"another number", Failure(76, "", "X/A.ANS", EACCES), "X/A.ANS", "X/A.ANS: PATH NOT FOUND!"},
      {"finding of its own", Failure::Found(75, "OUT/B.ANS", "is a link of user nobody"),
       "OUT/B.ANS is a link of user nobody", "OUT/B.ANS is a link of user nobody"},
      {"number without words", Failure(99, "", "X.STY"), "X.STY", "X.STY: failure 99"},
      {"what was found", Failure::Found(75, "/srv/bbs/PLACARDO.JNL", "belongs to user nobody: left alone", EACCES),
       "PLACARDO.JNL belongs to user nobody:", "/srv/bbs/PLACARDO.JNL belongs to user nobody: left alone"},
      {"UTF-8 path",
       Failure(53, "",
               "s\xC3\xA9"
               "b.txt"),
       "s\x82"
       "b.txt",
       "s\xC3\xA9"
       "b.txt: FILE NOT FOUND!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FailurePlaceLine(c.failure, 36), c.placeLine);
    EXPECT_EQ(FailureStatement(c.failure), c.statement);
  }
}

// What was found reads on from the name, on the command line too, with
// its control bytes shown.
TEST(FailureWords, AFailureThatSaysWhatWasFoundReadsAsASentence) {
  const Failure found = Failure::Found(75, "/bbs/PLACARDO.JNL", "has 2 hard links (a journal has one): left alone");
  EXPECT_EQ(FailureLine("placardo", found),
            "placardo: /bbs/PLACARDO.JNL has 2 hard links (a journal has one): left alone");
  EXPECT_EQ(FailureLine("placardo", found, "BBS/PLACARDO.JNL"),
            "placardo: BBS/PLACARDO.JNL has 2 hard links (a journal has one): left alone");
  EXPECT_EQ(FailureLine("placardo", Failure::Found(75, "/a", "names a copy /a/.x\n.tmp that is not our copy")),
            "placardo: /a names a copy /a/.x\\n.tmp that is not our copy");
  EXPECT_EQ(std::string(found.what()), "/bbs/PLACARDO.JNL has 2 hard links (a journal has one): left alone");
}

TEST(FailureWords, AFindingReadsOnFromThePathTheUserNamed) {
  const Failure failure = Failure::Found(75, "/srv/bbs/OUT/B.ANS", "is a link of user nobody");
  EXPECT_EQ(FailureLine("placardo", failure, "OUT/B.ANS"), "placardo: OUT/B.ANS is a link of user nobody");
  EXPECT_EQ(FailureLine("placardo", Failure::Found(68, "", "standard input is closed")),
            "placardo: standard input is closed");
}

// A failure named below the folder the operator works in says what it said
// before, of the file as the operator knows it.
TEST(FailureWords, AFailureNamedBelowItsFolderKeepsItsWords) {
  const struct {
    Failure failure;
    std::string statement;
  } cases[] = {
      {Failure(75, "/srv/bbs/PLSTYLE.CFG is a folder", "/srv/bbs/PLSTYLE.CFG").because("is a folder"),
       "PLSTYLE.CFG: PATH / FILE ACCESS ERROR! (is a folder)"},
      {Failure::Found(75, "/srv/bbs/OUT/B.ANS", "is a link of user nobody"),
       "OUT/B.ANS is a link of user nobody"},
      {Failure(75, "", "/srv/bbs/PLACARDO.CFG", ELOOP), "PLACARDO.CFG: symbolic link loop"},
      {Failure(53, "", "/elsewhere/NEWS.TXT"), "/elsewhere/NEWS.TXT: FILE NOT FOUND!"},
  };
  for (const auto& c : cases) {
    const Failure named = FailureInFolder(c.failure, "/srv/bbs");
    EXPECT_EQ(FailureStatement(named), c.statement);
  }
  EXPECT_EQ(std::string(FailureInFolder(cases[0].failure, "/srv/bbs/").what()), "PLSTYLE.CFG is a folder");
}

}  // namespace
