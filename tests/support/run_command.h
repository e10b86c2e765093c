// Runs a program and captures what it prints, for the command-line tests.
#pragma once

#include <string>
#include <vector>

namespace tickwise::testing {

struct CommandResult {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs `program` with `args` and the extra environment entries "NAME=value"; no shell involved.
CommandResult RunCommand(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& env = {});

// Runs `program` through the shell with `arguments` (already quoted for the shell) and the
// program folder `home`; standard output and error go through files in `scratch_dir`.
CommandResult RunCliLine(const std::string& program, const std::string& scratch_dir,
                         const std::string& home, const std::string& arguments);

// The whole content of a file ("" when it cannot be read).
std::string ReadWholeFile(const std::string& path);

// Splits text into lines (without their line ends).
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace tickwise::testing
