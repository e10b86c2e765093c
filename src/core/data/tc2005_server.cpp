/*
 * Keeps the one TC2005 server object of a run and builds the text lists of the data pick dialog
 * from it. Connect makes the object through the factory on first use and shows the server's
 * version once; later calls only ask IsConnected. Disconnect and CloseDown release the object. The
 * list builders put "None" first, so an item's position in the dialog matches the server's list
 * and sort numbers.
 */
#include "core/data/tc2005_server.h"

#include <iterator>

#include "core/common/texts.h"

namespace tickwise {

bool TcServerConnection::Connect() {
  try {
    // Once an object exists, no new one is made and the greeting is not repeated. An object that
    // was made but reported itself disconnected is kept, and later calls just ask it again.
    if (server_) return server_->IsConnected();
    server_ = factory_ ? factory_() : nullptr;
    // A missing factory, or one that yields null, is reported like any other failure, through the
    // catch below.
    if (!server_) throw ETcServerError("no TC2005 server object");
    if (!server_->IsConnected()) return false;
    const std::int32_t major = server_->GetVersionMajor();
    const std::int32_t minor = server_->GetVersionMinor();
    messages_.ShowMessage(std::string(texts::kTcConnected) + std::to_string(major) + "." +
                          std::to_string(minor));
    return true;
  } catch (const std::exception&) {
    // A broken object is dropped, so that the next attempt starts afresh and greets again.
    server_.reset();
    messages_.ShowMessage(texts::kTcUnableToConnect);
    return false;
  }
}

bool TcServerConnection::Disconnect() {
  try {
    // IsConnected may itself throw, which lands in the catch and reports false.
    if (!server_ || !server_->IsConnected()) return false;
    server_.reset();
    return true;
  } catch (const std::exception&) {
    messages_.ShowMessage(texts::kTcDisconnectError);
    return false;
  }
}

void TcServerConnection::CloseDown() {
  if (Disconnect()) messages_.ShowMessage(texts::kTcDisconnected);
  // Runs even when Disconnect failed or threw, so the object never outlives close-down.
  server_.reset();
}

std::string_view ChartListTypeText(std::int32_t type) {
  // Any number outside the table, negative ones included, gives an empty view instead of an
  // out-of-bounds read.
  if (type < 0 || type >= static_cast<std::int32_t>(std::size(texts::kTcChartListTypes))) return {};
  return texts::kTcChartListTypes[type];
}

std::vector<std::string> TcChartListItems(ITc2005Server& server) {
  const TcChartLists lists = server.GetChartLists();
  std::vector<std::string> items{std::string(texts::kTcNone)};
  for (std::size_t i = 0; i < lists.names.size(); ++i) {
    // A list whose type the server left out shows the empty type text, as an unknown type does.
    const std::int32_t type = i < lists.types.size() ? lists.types[i] : -1;
    items.push_back(lists.names[i] + " - " + std::string(ChartListTypeText(type)));
  }
  return items;
}

std::vector<std::string> TcSortItems(ITc2005Server& server) {
  std::vector<std::string> items{std::string(texts::kTcNone)};
  for (auto& name : server.GetSortNames()) items.push_back(std::move(name));
  return items;
}

std::vector<std::string> TcListSymbols(ITc2005Server& server, std::int32_t list_number,
                                       std::int32_t sort_number) {
  // A nonzero list is fetched in the chosen sort order; list 0 is fetched unsorted and sort_number
  // is not used.
  const TcSymbolArrays arrays = list_number != 0
                                    ? server.GetSortedListSymbols(list_number, sort_number)
                                    : server.GetListSymbols(list_number);
  std::vector<std::string> items;
  if (!arrays.second.empty()) items = arrays.symbols;
  if (arrays.symbols.empty()) items.emplace_back(texts::kTcNoSymbolsAvailable);
  return items;
}

std::vector<std::string> TcAllSymbols(ITc2005Server& server) {
  TcSymbolArrays arrays = server.GetAllSymbols();
  if (arrays.symbols.empty()) return {std::string(texts::kTcNoSymbolsForList)};
  return std::move(arrays.symbols);
}

}  // namespace tickwise
