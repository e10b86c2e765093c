// tickwise-cli: reads, computes and renders Tickwise charts without a display.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli_command.h"
#include "cli_support.h"

namespace tickwise::cli {

// A function-local static is built on its first call. Registrations made during static
// initialisation of other files therefore always find the vector ready, whatever order the files
// are initialised in.
std::vector<Command>& Registry() {
  static std::vector<Command> commands;
  return commands;
}

Args::Args(const std::vector<std::string>& args, const std::vector<std::string>& flags) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Only arguments longer than two characters that start with "--" are options. A bare "--" or a
    // single-dash word (other than -o) stays positional.
    if (a.size() > 2 && a.rfind("--", 0) == 0) {
      const auto eq = a.find('=');
      if (eq != std::string::npos) {
        // "--name=value" splits at the first '=': "--a=b=c" gives name a and value b=c. "--a="
        // gives an empty value.
        options_.emplace_back(a.substr(2, eq - 2), a.substr(eq + 1));
      } else {
        std::string name = a.substr(2);
        const bool is_flag = std::find(flags.begin(), flags.end(), name) != flags.end();
        // A non-flag option takes the next argument as its value, even when that argument looks
        // like an option. At the end of the list it gets an empty value instead. Declared flags
        // always get "1".
        if (!is_flag && i + 1 < args.size()) {
          options_.emplace_back(name, args[++i]);
        } else {
          options_.emplace_back(name, is_flag ? "1" : "");
        }
      }
    } else if (a == "-o" && i + 1 < args.size()) {
      options_.emplace_back("o", args[++i]);
    } else {
      positional_.push_back(a);
    }
  }
}

// When an option is repeated, the last value wins. GetAll returns every value in command-line
// order.
std::optional<std::string> Args::Get(std::string_view name) const {
  std::optional<std::string> found;
  for (const auto& [k, v] : options_)
    if (k == name) found = v;
  return found;
}

std::vector<std::string> Args::GetAll(std::string_view name) const {
  std::vector<std::string> out;
  for (const auto& [k, v] : options_)
    if (k == name) out.push_back(v);
  return out;
}

// Also true for an option given with an empty value, such as "--x=".
bool Args::Has(std::string_view name) const {
  return Get(name).has_value();
}

// Names are returned with "--" put back, so -o shows as --o.
std::vector<std::string> Args::Unknown(const std::vector<std::string>& known) const {
  std::vector<std::string> out;
  for (const auto& [k, v] : options_)
    if (std::find(known.begin(), known.end(), k) == known.end()) out.push_back("--" + k);
  return out;
}

// Status 2 marks wrong usage, as opposed to the 1 that commands return for failures.
int UsageError(const std::string& command, const std::string& message) {
  std::cerr << "tickwise-cli " << command << ": " << message << "\n"
            << "Run 'tickwise-cli --help' for the options.\n";
  return 2;
}

namespace {
void PrintHelp() {
  // Sorts a copy so the registry keeps its registration order.
  auto commands = Registry();
  std::sort(commands.begin(), commands.end(),
            [](const Command& a, const Command& b) { return a.name < b.name; });
  std::cout << "tickwise-cli: read, compute and render Tickwise charts without a display.\n\n"
               "Usage: tickwise-cli COMMAND [OPTIONS]\n\nCommands:\n";
  for (const auto& c : commands) {
    std::cout << "\n  tickwise-cli " << c.synopsis << "\n";
    std::string text = c.help;
    std::size_t start = 0;
    // Prints each help line indented by six spaces. Because start moves past each '\n', a final
    // newline adds no empty line.
    while (start < text.size()) {
      auto end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::cout << "      " << text.substr(start, end - start) << "\n";
      start = end + 1;
    }
  }
}
}  // namespace

}  // namespace tickwise::cli

int main(int argc, char** argv) {
  using namespace tickwise::cli;
  // A closed pipe (tickwise-cli read ... | head) ends the output, not the process, so that
  // temporary data files are still removed.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  // Help asked for explicitly exits 0. Running with no arguments prints the same help but exits 2.
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintHelp();
    return args.empty() ? 2 : 0;
  }
  for (const auto& c : Registry()) {
    if (c.name != args[0]) continue;
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // A --help anywhere after the command name shows that command's help instead of running it.
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
      std::cout << "tickwise-cli " << c.synopsis << "\n\n" << c.help << "\n";
      return 0;
    }
    try {
      // The first command with a matching name runs. An exception escaping it becomes status 1.
      return c.run(rest);
    } catch (const std::exception& e) {
      std::cerr << e.what() << "\n";
      return 1;
    }
  }
  return UsageError(args[0], "unknown command");
}
