// Subcommands of tickwise-cli register themselves here, each from a cmd_*.cpp of its own.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tickwise::cli {

struct Command {
  std::string name;
  std::string synopsis;  // one line: "read [--source ascii] ... SOURCE [SOURCE2]"
  std::string help;      // what the command does and what each option means
  std::function<int(const std::vector<std::string>& args)> run;
};

std::vector<Command>& Registry();

struct Registrar {
  explicit Registrar(Command command) { Registry().push_back(std::move(command)); }
};

// A small option parser: "--name value" or "--name=value"; everything else is positional.
class Args {
 public:
  // `flags` are options that take no value.
  Args(const std::vector<std::string>& args, const std::vector<std::string>& flags = {});
  std::optional<std::string> Get(std::string_view name) const;
  std::vector<std::string> GetAll(std::string_view name) const;
  bool Has(std::string_view name) const;
  const std::vector<std::string>& Positional() const { return positional_; }
  // Options given that are not in `known`; empty when all are known.
  std::vector<std::string> Unknown(const std::vector<std::string>& known) const;

 private:
  std::vector<std::pair<std::string, std::string>> options_;
  std::vector<std::string> positional_;
};

// "Error: ..." on standard error; returns the exit code 2 for usage errors.
int UsageError(const std::string& command, const std::string& message);

}  // namespace tickwise::cli
