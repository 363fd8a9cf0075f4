#pragma once
// The menus of the editor's main flow share one look: a 26-column window at
// row 10, column 26, yellow on blue with a grey bar.

#include <string>
#include <vector>

#include "toolkit/menus.h"

// The main-flow menu with the given items, first item highlighted.
MenuSpec MainFlowMenu(std::vector<std::string> items);
