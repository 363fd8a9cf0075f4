#pragma once
// A temporary directory with a bulletin text, settings whose colour
// sequences are short markers (so that a misplaced colour shows in a diff)
// and the generation state of a fresh program run.

#include <gtest/gtest.h>

#include <string>

#include "generator/bulletin_file.h"
#include "generator/generation_state.h"
#include "shell/settings.h"
#include "shell/settings_files.h"
#include "support/harness.h"

class GeneratorTest : public ::testing::Test {
 protected:
  GeneratorTest() {
    resetSettingsForTests();
    ResetGenerationState();
    Settings& s = TheSettings();
    s = DefaultSettings();
    s.ansiFile = "OUT.ANS";
    s.monoFile = "OUT.MON";
    s.textFile = "OUT.TXT";
    s.nameColour.sequence = "<N>";
    s.bannerColour.sequence = "<A>";
    s.bulletinColour.sequence = "<X>";
    s.footerColour.sequence = "<O>";
    s.frameColour.sequence = "<F>";
    s.bbsName = "Owl";
    s.banner = "BANNER";
    s.footer = "FOOTER";
    BulletinFile() = "BULL.TXT";
  }
  ~GeneratorTest() override {
    resetSettingsForTests();
    ResetGenerationState();
    BulletinFile().clear();
  }

  std::string mono() const { return dir.read("OUT.MON"); }
  std::string ansi() const { return dir.read("OUT.ANS"); }
  std::string text() const { return dir.read("OUT.TXT"); }

  TempDir dir;
};
