// Where the program keeps its own files: $TICKWISE_HOME when set, else $XDG_DATA_HOME/tickwise,
// else ~/.local/share/tickwise. Paths are joined with "/".
#pragma once

#include <string>

namespace tickwise {

std::string DefaultProgramDir();
// Creates the folder (and its parents) when missing; throws EInOutError when it cannot.
void EnsureDirectory(const std::string& path);
std::string JoinPath(const std::string& dir, const std::string& name);

}  // namespace tickwise
