#pragma once
// A screen, or one rectangle of it, compared with its picture kept in
// tests/screens/NAME.txt: the rows of text as UTF-8 and the same rows in
// attribute letters, one a cell, with the legend that says which attribute
// each letter stands for. On a mismatch every differing row is printed,
// expected above actual.
//
// BBS_WRITE_SCREENS=1 in the environment writes the pictures from the
// screens as they stand instead (then look at the change before keeping it).

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/screen.h"

// A rectangle of the screen, 1-based, the whole screen by default.
struct ScreenArea {
  int top = 1;
  int left = 1;
  int rows = kScreenRows;
  int columns = kScreenColumns;
};

// Whether the grid of TheScreen() shows, in `area`, the picture NAME.txt.
::testing::AssertionResult ScreenMatchesFile(const std::string& name, const ScreenArea& area = {});
