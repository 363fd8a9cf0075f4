#include "row_notation.h"

#include <stdexcept>

namespace {

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Splits at `separator` outside double quotes.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts(1);
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == separator && !quoted) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

bool IsNumber(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::string Row(const std::string& notation, const Pieces& pieces) {
  std::string row;
  const std::string trimmed = Trim(notation);
  if (trimmed == "empty") return row;
  for (const std::string& raw : Split(trimmed, ',')) {
    const std::string token = Trim(raw);
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"') {
      row += token.substr(1, token.size() - 2);
      continue;
    }
    const std::size_t times = token.find('x');
    if (times != std::string::npos && IsNumber(token.substr(0, times)) && IsNumber(token.substr(times + 1))) {
      row.append(std::stoul(token.substr(times + 1)), static_cast<char>(std::stoi(token.substr(0, times))));
      continue;
    }
    if (IsNumber(token)) {
      row += static_cast<char>(std::stoi(token));
      continue;
    }
    const auto piece = pieces.find(token);
    if (piece == pieces.end()) throw std::invalid_argument("unknown piece " + token);
    row += piece->second;
  }
  return row;
}

std::vector<std::string> Rows(const std::string& notation, const Pieces& pieces) {
  std::vector<std::string> rows;
  if (Trim(notation).empty()) return rows;
  for (const std::string& part : Split(notation, ';')) rows.push_back(Row(part, pieces));
  return rows;
}

std::string Lines(const std::vector<std::string>& rows) {
  std::string bytes;
  for (const std::string& row : rows) bytes += row + "\r\n";
  return bytes;
}
