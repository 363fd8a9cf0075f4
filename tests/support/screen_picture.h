#pragma once
// A screen, or one rectangle of it, as a test expects to see it: the rows of
// text as UTF-8 literals and, where colours matter, the same rows drawn with
// one letter per cell, each letter standing for the attribute the legend
// gives it. On a mismatch both grids are printed, the differing rows marked.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

struct ScreenPicture {
  // The rows from `top`, each from column `left` on for as many cells as it
  // has glyphs (80 for a whole row).
  std::vector<std::string> text;
  // The same rows in legend letters, one a cell; left empty, the attributes
  // are not compared.
  std::vector<std::string> attributes;
  std::map<char, int> legend;
  int top = 1;
  int left = 1;
};

// Whether the grid of TheScreen() shows the picture.
::testing::AssertionResult ScreenShows(const ScreenPicture& picture);
