#include <gtest/gtest.h>

#include "toolkit/file_picker_chunk.h"
#include "toolkit/file_picker_layout.h"

TEST(PickerLayout, GridAndChunkSizes) {
  struct Case {
    int height, width, chunkBytes;
    int rows, columns, gap, margin, chunkEntries;
  };
  const Case cases[] = {
      {15, 18, 2000, 13, 1, 2, 2, 156},  // placardo's window: 12 pages of 13
      {10, 80, 2000, 8, 5, 3, 3, 160},   // six columns would leave no gap
      {5, 42, 10, 3, 2, 5, 5, 6},        // a small chunk still holds one page
      {14, 14, 2000, 12, 1, 0, 0, 156},  // too narrow for gaps: one column
  };
  for (const Case& c : cases) {
    const PickerGrid grid = ComputePickerGrid(c.height, c.width, 12);
    EXPECT_EQ(grid.rows, c.rows) << c.width;
    EXPECT_EQ(grid.columns, c.columns) << c.width;
    EXPECT_EQ(grid.gap, c.gap) << c.width;
    EXPECT_EQ(grid.margin, c.margin) << c.width;
    EXPECT_EQ(grid.pageSize, c.rows * c.columns) << c.width;
    EXPECT_EQ(ChunkEntries(c.chunkBytes, grid.pageSize, 12), c.chunkEntries) << c.width;
  }
}

TEST(PickerLayout, EntriesFillTheGridColumnByColumn) {
  const PickerGrid grid = ComputePickerGrid(10, 80, 12);
  EXPECT_EQ(grid.windowRow(1), 1);
  EXPECT_EQ(grid.windowColumn(1), 5);
  EXPECT_EQ(grid.windowRow(8), 8);
  EXPECT_EQ(grid.windowRow(9), 1);
  EXPECT_EQ(grid.windowColumn(9), 5 + 15);
  EXPECT_EQ(grid.windowColumn(40), 5 + 4 * 15);
}

TEST(PickerLayout, LongNamesAreCutWithAMark) {
  EXPECT_EQ(NameField("note.txt", 12), "note.txt    ");
  EXPECT_EQ(NameField("exactly12.tx", 12), "exactly12.tx");
  EXPECT_EQ(NameField("thirteen1.txt", 12), "thirteen1.t\xAF");
}

TEST(PickerLayout, MessagesForTheReadingCodes) {
  struct Case {
    int code;
    const char* field;
  };
  const Case cases[] = {{2, "<No file>   "},   {18, "<No file>   "},  {3, "<Bad path>  "},
                        {-68, "<No device> "}, {-71, "<Chk drive> "}, {-72, "<Disk error>"},
                        {-75, "<Error 75>  "}, {-14, "<Error 14>  "}, {5, "<Error-5>   "}};
  for (const Case& c : cases) EXPECT_EQ(MessageField(c.code, 12), c.field) << c.code;
}
