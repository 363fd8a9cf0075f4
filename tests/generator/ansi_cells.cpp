#include "ansi_cells.h"

std::vector<Cell> CellsOf(const std::string& row) {
  static const unsigned kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // of ANSI 0..7
  std::vector<Cell> cells;
  unsigned colour = 0x07;
  for (std::size_t at = 0; at < row.size(); ++at) {
    if (row[at] != '\x1b') {
      cells.push_back({row[at], colour});
      continue;
    }
    const std::size_t end = row.find('m', at);
    const std::string parameters = row.substr(at + 2, end - at - 2) + ";";
    for (std::size_t from = 0; from < parameters.size();) {
      const std::size_t semicolon = parameters.find(';', from);
      const int p = semicolon == from ? 0 : std::stoi(parameters.substr(from, semicolon - from));
      if (p == 0) colour = 0x07;
      if (p == 1) colour |= 0x08;
      if (p == 22) colour &= ~0x08U;
      if (p == 5) colour |= 0x80;
      if (p == 25) colour &= ~0x80U;
      if (p >= 30 && p <= 37) colour = (colour & 0xF8) | kPcColour[p - 30];
      if (p == 39) colour = (colour & 0xF8) | 7;
      if (p >= 40 && p <= 47) colour = (colour & 0x8F) | kPcColour[p - 40] << 4;
      if (p == 49) colour &= 0x8F;
      from = semicolon + 1;
    }
    at = end;
  }
  return cells;
}

std::vector<std::string> RowsOf(const std::string& file) {
  std::vector<std::string> rows;
  for (std::size_t at = 0; at < file.size();) {
    const std::size_t end = file.find("\r\n", at);
    rows.push_back(file.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return rows;
}
