#pragma once
// A fresh placardo for each test: the headless harness, an empty temporary
// directory as the current one, and the settings loaded there (so the five
// settings files hold their defaults).

#include <gtest/gtest.h>

#include <string>

#include "support/harness.h"
#include "support/headless_backend.h"

class ShellTest : public ::testing::Test {
 protected:
  ShellTest();

  // Queues keys; text queues one key per byte.
  void keys(std::initializer_list<KeyCode> list) { harness.keys(list); }
  void type(const std::string& text) { harness.type(text); }

  // The bytes of a line of the screen, 80 code page 437 characters.
  std::string line(int row) const { return harness.bytes(row, 1, 80); }
  bool rowHas(int row, const std::string& cp437) const { return line(row).find(cp437) != std::string::npos; }

  Harness harness;
  TempDir dir;
};

// The settings files as the defaults writer leaves them.
std::string DefaultStyleList();
std::string DefaultColourFile();

// One number line of PLCOLOR.SET: two numbers in print form, the second at
// column 15.
std::string ColourNumberLine(int first, int second);
