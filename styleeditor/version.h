#pragma once
// The name and version borduro shows in its title window.
extern const char* const kBorduroVersion;  // "Borduro! v1.0"
