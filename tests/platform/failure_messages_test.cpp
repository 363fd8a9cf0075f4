#include "platform/system/failure_messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/system/failure.h"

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
      {"no access", Failure(75, "", "PLACARDO.CFG", EACCES), "PLACARDO.CFG",
       "PLACARDO.CFG: PATH / FILE ACCESS ERROR!"},
      {"finding of its own", Failure(75, "", "OUT/B.ANS").withFinding("is a link of user nobody"),
       "OUT/B.ANS is a link of user nobody", "OUT/B.ANS is a link of user nobody"},
      {"number without words", Failure(99, "", "X.STY"), "X.STY", "X.STY: failure 99"},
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

TEST(FailureWords, AFindingReadsOnFromThePathTheUserNamed) {
  const Failure failure = Failure(75, "", "/srv/bbs/OUT/B.ANS").withFinding("is a link of user nobody");
  EXPECT_EQ(FailureLine("placardo", failure, "OUT/B.ANS"), "placardo: OUT/B.ANS is a link of user nobody");
  EXPECT_EQ(FailureLine("placardo", Failure(68, "", "").withFinding("standard input is closed")),
            "placardo: standard input is closed");
}

}  // namespace
