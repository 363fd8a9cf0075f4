#include "platform/terminal_session.h"
#include "shell/placardo_app.h"

int main() { return RunOnTerminal("placardo", runPlacardo); }
