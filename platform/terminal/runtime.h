#pragma once
// The program-wide platform objects: the in-memory screen, the installed
// speaker, backend and clock. A program installs the terminal backend at
// start; tests install a headless one.

#include "platform/terminal/backend.h"
#include "platform/system/clock.h"
#include "platform/terminal/screen.h"
#include "platform/terminal/speaker.h"

Screen& TheScreen();
Speaker& TheSpeaker();
// The installed backend; until one is installed, one that shows nothing and
// refuses to wait for a key (std::logic_error), so nothing can hang on it.
Backend& TheBackend();
Clock& TheClock();

// Installs a backend, clock or speaker (not owned); nullptr puts the
// defaults back.
void InstallBackend(Backend* backend);
void InstallClock(Clock* clock);
void InstallSpeaker(Speaker* speaker);
