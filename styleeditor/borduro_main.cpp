#include "platform/terminal_session.h"
#include "styleeditor/borduro_app.h"

int main() {
  // The farewell line stays on the terminal after the program ends.
  return RunOnTerminal("borduro", runBorduro, false);
}
