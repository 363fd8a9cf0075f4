#include "toolkit/toolkit_state.h"

void ResetToolkit() {}
