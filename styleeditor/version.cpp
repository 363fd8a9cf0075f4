#include "styleeditor/version.h"

const char* const kBorduroVersion = "Borduro! v1.0";
