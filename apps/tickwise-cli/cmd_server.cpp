// tickwise-cli server: the lists the data pick dialog shows for the TC2005 server.
#include <iostream>

#include "cli_command.h"
#include "cli_support.h"
#include "core/common/text_convert.h"
#include "core/common/texts.h"

namespace tickwise::cli {
namespace {

int RunServer(const std::vector<std::string>& argv) {
  Args args(argv);
  if (auto unknown = args.Unknown({}); !unknown.empty())
    return UsageError("server", "unknown option " + unknown[0]);
  const auto& pos = args.Positional();
  if (pos.empty()) return UsageError("server", "give lists, sorts or symbols");
  const std::string& what = pos[0];
  // These defaults only change on the "symbols LIST [SORT]" path. With "symbols 4", SORT stays 1.
  std::int32_t list = 0;
  std::int32_t sort = 1;
  bool all = false;
  if (what == "lists" || what == "sorts") {
    if (pos.size() != 1) return UsageError("server", what + " takes no arguments");
  } else if (what == "symbols") {
    if (pos.size() == 2 && pos[1] == "all") {
      all = true;
    } else {
      // LIST becomes nullopt when it is missing or not a number. SORT defaults to 1 when absent.
      // The single check below rejects wrong argument counts, unparsable values and negatives;
      // "symbols 2 x" is therefore a usage error.
      const auto l = pos.size() >= 2 ? TryParseInt(pos[1]) : std::nullopt;
      const auto s = pos.size() == 3 ? TryParseInt(pos[2]) : std::optional<std::int32_t>(1);
      if (pos.size() < 2 || pos.size() > 3 || !l || !s || *l < 0 || *s < 0)
        return UsageError("server", "give symbols LIST [SORT] or symbols all");
      list = *l;
      sort = *s;
    }
  } else {
    return UsageError("server", "unknown list \"" + what + "\" (lists, sorts, symbols)");
  }

  // All arguments are checked before any connection is tried, so a usage error never reaches the
  // server.
  StderrMessageSink messages;
  // The connection messages go to standard error through this sink. An empty result means no
  // server could be reached, and the exit status is 1.
  auto connection = ConnectTcServer(messages);
  if (!connection) {
    messages.ShowMessage(texts::kTcCantConnect);
    return 1;
  }
  int rc = 0;
  // Any std::exception from the server calls is printed to standard error and gives status 1. The
  // catch does not return, so the connection is still closed below.
  try {
    ITc2005Server& server = *connection->Server();
    std::vector<std::string> items;
    if (what == "lists") {
      items = TcChartListItems(server);
    } else if (what == "sorts") {
      items = TcSortItems(server);
    } else if (all) {
      items = TcAllSymbols(server);
    } else {
      items = TcListSymbols(server, list, sort);
    }
    for (const auto& item : items) std::cout << item << "\n";
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    rc = 1;
  }
  // Runs on success and failure alike, because both paths fall through to here.
  connection->CloseDown();
  return rc;
}

const Registrar kServer{{
    "server",
    "server lists | sorts | symbols LIST [SORT] | symbols all",
    "Connects to the TC2005 server on the D-Bus session bus and prints one item a line of\n"
    "what the data pick dialog shows for it:\n"
    "lists          \"None\", then each chart list as 'name - type'\n"
    "sorts          \"None\", then the server's sort orders\n"
    "symbols LIST [SORT]  the symbols of chart list LIST in sort order SORT (default 1); both\n"
    "               are positions in the two lists above (0 is \"None\"; list 0 asks the\n"
    "               server for the unsorted symbols of its list 0)\n"
    "symbols all    every symbol of the server\n"
    "The connection messages go to standard error. Try it with tickwise-tcserver running.",
    RunServer,
}};

}  // namespace
}  // namespace tickwise::cli
