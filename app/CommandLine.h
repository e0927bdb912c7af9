#pragma once
#include <string>
#include <vector>

#include "app/Options.h"

namespace carshop {

// Reads the arguments (without the program name) into `options`. False with `error` set when
// they are not a valid command line; the caller shows the error with a hint at --help.
bool ParseCommandLine(const std::vector<std::string>& args, Options& options, std::string* error);

// $XDG_DATA_HOME/carshop/save.db, else ~/.local/share/carshop/save.db; "" with `error` set when
// neither variable names a folder.
std::string DefaultSavePath(std::string* error);

std::string UsageText();

// The whole executable: parse, then play in a window, run headless, or work on the save.
int RunCommandLine(int argc, char** argv);

}  // namespace carshop
