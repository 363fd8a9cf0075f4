#pragma once
// The F2 character chart: the line-drawing and symbol characters worth
// using in a frame, each beside its character number.

#include <array>
#include <string>

constexpr int kChartLines = 17;
constexpr std::size_t kChartWidth = 75;

// The seventeen chart lines as code page 437 bytes, 75 each.
const std::array<std::string, kChartLines>& CharacterChartLines();

// The chart in a window until Esc; the screen below is unchanged afterwards.
void showCharacterChart();
