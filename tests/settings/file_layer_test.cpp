#include <gtest/gtest.h>

#include <filesystem>

#include "platform/process/failure.h"
#include "platform/files/file_paths.h"
#include "platform/files/file_reader.h"
#include "platform/files/file_writer.h"
#include "support/harness.h"

namespace {

TextFileReader Over(const std::string& bytes) {
  return TextFileReader(TextFileReader::InMemory{}, bytes, "t");
}

TEST(FieldReader, ReadsFieldsByTheRules) {
  using F = std::vector<std::string>;
  const struct {
    const char* name;
    std::string bytes;
    F fields;
  } cases[] = {
      {"quoted lines", "\"a\"\r\n\"b\"\r\n", F{"a", "b"}},
      {"comma in quotes", "\"a,b\"\r\n", F{"a,b"}},
      {"commas separate", "a,b , c\r\n", F{"a", "b", "c"}},
      {"leading blanks skipped", "   x\r\n", F{"x"}},
      {"trailing blanks and tabs dropped", "x \t \r\n", F{"x"}},
      {"blanks after a quote", "\"q\"   ,next\r\n", F{"q", "next"}},
      {"empty quoted", "\"\"\r\n", F{""}},
      {"empty line", "\r\nz\r\n", F{"", "z"}},
      {"LF alone ends", "a\nb\n", F{"a", "b"}},
      {"CR alone ends", "a\rb", F{"a", "b"}},
      {"unclosed quote runs to the end", "\"open", F{"open"}},
      {"255 characters at most", std::string(300, 'w') + "\r\nnext", F{std::string(255, 'w'), "next"}},
      {"escape bytes kept", "\x1b[1;33;40m\r\n", F{"\x1b[1;33;40m"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextFileReader in = Over(c.bytes);
    F fields;
    while (!in.atEnd()) fields.push_back(in.readField());
    EXPECT_EQ(fields, c.fields);
  }
  TextFileReader empty = Over("   ");
  try {
    empty.readField();
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 62);
  }
}

TEST(FieldReader, NumbersAndPlainLines) {
  TextFileReader in = Over(" 15           1 \r\n-3,2.5\r\nabc 7\r\n");
  EXPECT_EQ(in.readNumber(), 15);
  EXPECT_EQ(in.readNumber(), 1);
  EXPECT_EQ(in.readNumber(), -3);
  EXPECT_EQ(in.readNumber(), 2.5);
  EXPECT_EQ(in.readNumber(), 0);  // not a number
  EXPECT_EQ(in.readNumber(), 7);
  EXPECT_THROW(in.readNumber(), Failure);

  TextFileReader lines = Over("one, two\r\n\r\nlast");
  EXPECT_EQ(lines.readPlainLine(), "one, two");
  EXPECT_EQ(lines.readPlainLine(), "");
  EXPECT_EQ(lines.readPlainLine(), "last");
  EXPECT_THROW(lines.readPlainLine(), Failure);
  EXPECT_EQ(LeadingNumber("1e3x"), 1000);
  EXPECT_EQ(LeadingNumber("inf"), 0);
  EXPECT_EQ(LeadingNumber("1e999"), 0);
}

TEST(FilePaths, OperatorPathsBecomeHostPaths) {
  TempDir dir;
  std::filesystem::create_directories("Data/Bull");
  dir.write("Data/Bull/Old.txt", "x");
  const struct {
    const char* typed;
    const char* host;
  } cases[] = {
      {"C:\\DATA\\BULL\\OLD.TXT", "/DATA/BULL/OLD.TXT"},  // a leading separator is the root
      {"C:DATA\\BULL\\OLD.TXT", "Data/Bull/Old.txt"},
      {"data/bull\\NEW.TXT", "Data/Bull/NEW.TXT"},
      {"DATA\\\\BULL\\", "Data/Bull/"},
      {"nothere\\data", "nothere/data"},
      {"", ""},
      {"c:", ""},
      {".\\data", "./Data"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveOperatorPath(c.typed), c.host) << c.typed;
  }
  EXPECT_EQ(ResolveFixedName("data"), "Data");
  EXPECT_EQ(ResolveFixedName("NEW.CFG"), "NEW.CFG");
}

TEST(FileWriters, AbandonedWritersLeaveTheOldFile) {
  TempDir dir;
  dir.write("keep.txt", "old");
  {
    FileSet set(".");
    set.replace("keep.txt").write("new content");
  }
  {
    FileSet set(".");
    set.append("keep.txt").write(std::string(200000, 'a'));  // flushed part way, then cut back
  }
  {
    FileSet set(".");
    set.append("fresh.txt").write("never committed");
  }
  EXPECT_EQ(dir.read("keep.txt"), "old");
  EXPECT_FALSE(dir.exists("fresh.txt"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  FileSet more(".");
  more.append("keep.txt").writeLine("er");
  more.commit();
  EXPECT_EQ(dir.read("keep.txt"), "older\r\n");
  WriteWholeFile("keep.txt", "whole");
  EXPECT_EQ(dir.read("keep.txt"), "whole");
}

TEST(FileWriters, DevicesAreWrittenInPlace) {
  WriteWholeFile("/dev/null", "discarded");
  try {
    WriteWholeFile("/dev/full", "no room");
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 61);
  }
}

}  // namespace
