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

// Splits text into lines (without their line ends).
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace tickwise::testing
