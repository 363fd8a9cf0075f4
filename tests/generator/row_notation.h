#pragma once
// Rows written in the notation of the style descriptions, so that expected
// display files read like the descriptions: "218, 196x77, 191" is a code
// followed by a run and another code; "\"|*|\"" a literal; a name is looked
// up among the pieces; rows are separated by ";" and "empty" is an empty row.

#include <map>
#include <string>
#include <vector>

using Pieces = std::map<std::string, std::string>;

std::string Row(const std::string& notation, const Pieces& pieces);
std::vector<std::string> Rows(const std::string& notation, const Pieces& pieces);

// The rows joined, each followed by CR LF.
std::string Lines(const std::vector<std::string>& rows);
