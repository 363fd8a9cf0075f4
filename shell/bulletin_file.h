#pragma once
#include <string>
// The bulletin text of the run (path\filename as the operator gave it), never
// saved. Set by the text-file chooser and the bulletin screen, handed to the
// display engine by the Generate command.
std::string& BulletinFile();
