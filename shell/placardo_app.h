#pragma once
// The whole of placardo, on whatever backend is installed: start-up, the
// restart point and the main loop, with the error trap around them.

// Runs until the quit dialogue ends the program; returns its exit status.
int runPlacardo();
