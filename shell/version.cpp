#include "shell/version.h"

const char* const kPlacardoVersion = "Placardo! v2.2";
