#pragma once
// The name and version placardo shows in its title window.
extern const char* const kPlacardoVersion;  // "Placardo! v2.2"
