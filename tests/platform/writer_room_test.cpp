// Rows built in place in a writer's buffer (FileWriter::room and advance):
// the same bytes as written piece by piece, across the growth of the first
// buffer, the writes of full ones and an added part; and a room the writer
// cannot give refused.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/files/file_writer.h"
#include "platform/process/failure.h"
#include "support/failure_of.h"
#include "support/harness.h"

namespace {

// Rows of 1 to 300 bytes, some written with write() between them, about
// 1.5 MB in all; returns the bytes the file must hold.
std::string WriteRows(FileWriter& writer) {
  std::string expected;
  constexpr std::size_t kSlack = 32;
  for (std::size_t i = 0; expected.size() < 1500 * 1024; ++i) {
    const std::size_t size = 1 + (i * 37) % 300;
    std::string row(size, static_cast<char>('A' + i % 26));
    row.back() = '\n';
    char* out = writer.room(size + kSlack);
    std::memcpy(out, row.data(), size);
    // What lies past the bytes taken is never written.
    std::memset(out + size, '#', kSlack);
    writer.advance(size);
    expected += row;
    if (i % 7 == 0) {
      writer.write("piece;");
      expected += "piece;";
    }
  }
  return expected;
}

TEST(WriterRoom, RowsBuiltInPlaceAreTheBytesWrittenAcrossEveryBufferBound) {
  TempDir dir;
  dir.write("ADDED", "old bytes\n");
  std::string replaced;
  std::string added;
  {
    FileSet set(".");
    replaced = WriteRows(set.replace("NEW"));
    added = WriteRows(set.append("ADDED"));
    set.commit();
  }
  EXPECT_TRUE(dir.read("NEW") == replaced);
  EXPECT_TRUE(dir.read("ADDED") == "old bytes\n" + added);
}

TEST(WriterRoom, ARoomTheWriterCannotGiveIsRefused) {
  TempDir dir;
  FileSet set(".");
  FileWriter& writer = set.replace("OUT");
  EXPECT_EQ(FailureOf([&] { writer.room(FileWriter::kMostRoom + 1); }), kIllegalFunctionCall);
  set.commit();
  EXPECT_EQ(FailureOf([&] { writer.room(1); }), kDeviceIoError);
  EXPECT_EQ(dir.read("OUT"), "");
}

}  // namespace
