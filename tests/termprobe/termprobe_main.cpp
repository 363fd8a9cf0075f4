// A test-only program for the end-to-end terminal tests: draws a few glyphs
// and colours, names every decoded key on screen, and ends in the ways a
// real program can (return, ProgramExit, exception, signal).

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/terminal/child_process.h"
#include "platform/terminal/runtime.h"
#include "platform/terminal/terminal_session.h"

namespace {

void Put(int row, int column, const std::string& text, std::uint8_t attribute) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (ScreenCell* cell = TheScreen().cellAt(row, column + static_cast<int>(i))) {
      *cell = ScreenCell{static_cast<std::uint8_t>(text[i]), attribute};
    }
  }
}

std::string KeyName(const KeyCode& key) {
  static const std::map<KeyCode, std::string> names = {
      {keys::Up, "Up"},         {keys::Down, "Down"},   {keys::Left, "Left"},     {keys::Right, "Right"},
      {keys::Home, "Home"},     {keys::End, "End"},     {keys::PgUp, "PgUp"},     {keys::PgDn, "PgDn"},
      {keys::Ins, "Ins"},       {keys::Del, "Del"},     {keys::CtrlEnd, "CtrlEnd"}, {keys::Esc, "Esc"},
      {keys::Enter, "Enter"},   {keys::Backspace, "Backspace"}, {keys::Tab, "Tab"},
  };
  if (auto found = names.find(key); found != names.end()) return found->second;
  for (int number = 1; number <= 10; ++number) {
    if (key == keys::F(number)) return "F" + std::to_string(number);
  }
  if (key.size() == 2) return "ext" + std::to_string(static_cast<unsigned char>(key[1]));
  unsigned char code = static_cast<unsigned char>(key[0]);
  if (code > 32 && code < 127) return key;
  return "#" + std::to_string(code);
}

int Probe() {
  if (const char* pidFile = std::getenv("TERMPROBE_PID_FILE")) std::ofstream(pidFile) << getpid() << "\n";
  Screen& screen = TheScreen();
  screen.setPrintColour(7, 0);
  screen.clear();
  Put(1, 1, "TERMPROBE READY", AttributeFor(14, 1));
  Put(3, 1, "\xc9\xcd\xbb\xba\xb0\xb1\xb2\xdb\x01\x0d\x82", AttributeFor(15, 1));
  Put(4, 1, "RED", AttributeFor(12, 0));
  Put(4, 5, "GREEN", AttributeFor(2, 0));
  Put(4, 11, "BLINK", AttributeFor(14 + 16, 1));
  Put(5, 1, std::string("COLOURS: ") + (TheBackend().hasColours() ? "yes" : "no"), AttributeFor(7, 0));
  std::string history;
  for (;;) {
    TheBackend().present(screen);
    KeyCode key = TheBackend().readKey(-1);
    if (key.empty()) continue;
    std::string name = KeyName(key);
    Put(6, 1, std::string(80, ' '), AttributeFor(7, 0));
    Put(6, 1, "LAST KEY: " + name, AttributeFor(7, 0));
    history += name + " ";
    if (history.size() > 70) history.erase(0, history.size() - 70);
    Put(7, 1, "KEYS: " + history, AttributeFor(7, 0));
    if (key == "q") return 0;
    if (key == "x") throw ProgramExit{7};
    if (key == "e") throw std::runtime_error("probe failure");
    if (key == "s") {
      int status = RunThroughInterpreter("echo CHILD RAN; sleep 1");
      Put(8, 1, "CHILD STATUS: " + std::to_string(status), AttributeFor(7, 0));
    }
    if (key == "c") {
      screen.locate(10, 5);
      screen.setCursorVisible(true);
      screen.setCursorShape(screen.cursorShape() == CursorShape::TallBlock ? CursorShape::ThinBar
                                                                            : CursorShape::TallBlock);
    }
  }
}

}  // namespace

int main() { return RunOnTerminal("termprobe", Probe); }
