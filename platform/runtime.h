#pragma once
// The program-wide platform objects: the in-memory screen, the speaker, the
// installed backend and clock. A program installs the terminal backend at
// start; tests install a headless one.

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "platform/speaker.h"

Screen& TheScreen();
Speaker& TheSpeaker();
// The installed backend; a headless one that has no keys until one is set.
Backend& TheBackend();
Clock& TheClock();

// Installs a backend or clock (not owned); nullptr puts the defaults back.
void InstallBackend(Backend* backend);
void InstallClock(Clock* clock);
