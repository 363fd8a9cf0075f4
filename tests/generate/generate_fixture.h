#pragma once
// A fresh placardo for each Generate test: the headless harness, an empty
// temporary directory as the current one with the settings files at their
// defaults, a folder TEXTS holding one bulletin text, an empty folder OUT for
// the display files, and settings that point there.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "generator/display_job.h"
#include "settings/settings.h"
#include "shell/placardo_run.h"
#include "support/harness.h"

// The bulletin text of every test: three lines, the last longer than any
// text column.
extern const std::string kBulletinText;
inline const std::string kBulletinPath = "TEXTS\\NEWS.TXT";

// The three display files of one folder: ANSI, MONO, TEXT.
struct DisplayBytes {
  std::string ansi;
  std::string mono;
  std::string text;
};

// One generation as the core is told to make it, for building the expected
// files without any screen: an internal style 1..14, the write mode and, for
// a new display, the title frame 1..6 or 7 for None.
struct CoreStep {
  int style;
  WriteMode mode;
  int titleFrame;
};

// Puts placardo's run back as at a program start: settings read afresh from
// their files, no bulletin, search path or mask chosen, no generation made.
void ResetToProgramStart();

class GenerateTest : public ::testing::Test {
 protected:
  GenerateTest();
  ~GenerateTest() override;

  void keys(std::initializer_list<KeyCode> list) { harness.keys(list); }
  void type(const std::string& text) { harness.type(text); }
  // Down to the item (from item 1) and Enter.
  void pick(int item);
  // The chooser up to the one file of TEXTS: path, mask "*.*", Enter.
  void chooseTheText();
  // The internal branch's path window and both questions, all accepted.
  void acceptInternalQuestions();
  // Keys of a whole internal generation from the chooser on.
  void internalGeneration(int style, WriteMode mode, int titleFrame);

  DisplayBytes outputFiles() const;  // OUT\BULL.*
  // The files the engine writes into REF for the steps, started from the
  // settings this fixture began with and the run state of a program start.
  DisplayBytes referenceFiles(const std::vector<CoreStep>& steps);
  // Puts the same old bytes into all three display files.
  void writeOldDisplays(const std::string& bytes) const;

  // Binds F10 to copy the whole screen; pressing it during a wait keeps the
  // screen as it stands there, for looking at after the flow.
  void captureOnF10();
  std::string captured(int row, int col, int length) const {
    return capturedRows[static_cast<std::size_t>(row - 1)].substr(static_cast<std::size_t>(col - 1),
                                                                  static_cast<std::size_t>(length));
  }
  std::vector<std::string> capturedRows;
  std::vector<int> capturedAttributes;  // row * 80 + col - 81

  // A row of the screen as code page 437 bytes.
  std::string line(int row) const { return harness.bytes(row, 1, 80); }
  bool rowHas(int row, const std::string& cp437) const { return line(row).find(cp437) != std::string::npos; }

  Harness harness;
  TempDir dir{TempPlace::Memory};
  Settings startSettings;
};

// Asserts that two byte strings are equal, printing the first differing row.
#define EXPECT_BYTES(expected, actual) \
  EXPECT_TRUE((expected) == (actual)) << FirstDifference((expected), (actual))
