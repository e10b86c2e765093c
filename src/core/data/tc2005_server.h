// The TC2005 automation server: the operations the program calls on it, the connection that is
// made on first use and kept until close-down, and the lists the data pick dialog shows for it.
//
// Arrays follow the server's numbering: element 0 is the server's index 1 (for price arrays the
// newest day). An empty array is an array "without an upper bound": the server had nothing to
// deliver. Every operation throws ETcServerError when the server cannot be asked or answers
// with an error.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/message_sink.h"

namespace tickwise {

// The server could not be reached or answered with an error.
class ETcServerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Names of the server's chart lists and their types, at equal positions.
struct TcChartLists {
  std::vector<std::string> names;
  std::vector<std::int32_t> types;
};

// Symbols of a list; `second` is the array the server delivers beside them (our server: the
// company names). Only its presence matters to the program.
struct TcSymbolArrays {
  std::vector<std::string> symbols;
  std::vector<std::string> second;
};

// One symbol's price history, index 0 = newest day. Dates are YYYYMMDD numbers.
struct TcPriceHistory {
  std::vector<float> open;
  std::vector<float> high;
  std::vector<float> low;
  std::vector<float> close;
  std::vector<std::int32_t> volume;
  std::vector<std::int32_t> date;
};

class ITc2005Server {
 public:
  virtual ~ITc2005Server() = default;

  virtual bool IsConnected() = 0;
  virtual std::vector<std::string> GetSortNames() = 0;
  virtual TcChartLists GetChartLists() = 0;
  // List and sort numbers are positions in the dialog's lists, whose item 0 is "None".
  virtual TcSymbolArrays GetListSymbols(std::int32_t list_number) = 0;
  virtual TcSymbolArrays GetSortedListSymbols(std::int32_t list_number,
                                              std::int32_t sort_number) = 0;
  virtual TcSymbolArrays GetAllSymbols() = 0;
  virtual std::int32_t FindSymbol(const std::string& symbol) = 0;
  virtual bool HasData(std::int32_t handle) = 0;
  virtual std::string GetCompanyName(std::int32_t handle) = 0;
  // `reserved` is always 0.
  virtual TcPriceHistory GetPriceHistory(std::int32_t handle, std::int32_t reserved) = 0;
  virtual std::vector<float> GetBalanceOfPower(std::int32_t handle, std::int32_t reserved) = 0;
  virtual std::vector<float> GetMoneyStream(std::int32_t handle, std::int32_t reserved) = 0;
  virtual std::int32_t GetVersionMajor() = 0;
  virtual std::int32_t GetVersionMinor() = 0;
};

// Makes the automation object; throws when it cannot be made (no bus, no server library).
using Tc2005ServerFactory = std::function<std::unique_ptr<ITc2005Server>()>;

// The one connection of a run: the server object is made on the first Connect and kept until
// CloseDown.
class TcServerConnection {
 public:
  TcServerConnection(Tc2005ServerFactory factory, IMessageSink& messages)
      : factory_(std::move(factory)), messages_(messages) {}
  TcServerConnection(const TcServerConnection&) = delete;
  TcServerConnection& operator=(const TcServerConnection&) = delete;

  // First time: makes the server object, and when it reports itself connected shows
  // "Connected to TC2005 vM.m". Later: the server's IsConnected. Any error shows
  // "Unable to connect to TC2005 server." and reports false.
  bool Connect();
  // When the server object exists and is connected, releases it and reports true. Any error
  // shows "Error disconnecting from TC2005 Server." and reports false.
  bool Disconnect();
  // The main window's close-down: disconnects, shows "Disconnected from TC2005 Server." when
  // that succeeded, and releases the server object in every case.
  void CloseDown();

  // The server object, or nullptr before the first successful Connect.
  ITc2005Server* Server() const { return server_.get(); }

 private:
  Tc2005ServerFactory factory_;
  IMessageSink& messages_;
  std::unique_ptr<ITc2005Server> server_;
};

// The text of a chart-list type: "Global list" for 0 ... "Worden maintained list" for 8, empty
// for any other number.
std::string_view ChartListTypeText(std::int32_t type);

// The lists of the data pick dialog for the server. Server errors reach the caller.
// "None", then "name - type text" per chart list.
std::vector<std::string> TcChartListItems(ITc2005Server& server);
// "None", then the server's sort names.
std::vector<std::string> TcSortItems(ITc2005Server& server);
// The symbols of list `list_number` in sort order `sort_number` (list 0: the unsorted symbols
// of list 0); "No symbols available ..." when the server has no symbol array.
std::vector<std::string> TcListSymbols(ITc2005Server& server, std::int32_t list_number,
                                       std::int32_t sort_number);
// Every symbol of the server; "No symbols for list ..." when the server has no symbol array.
std::vector<std::string> TcAllSymbols(ITc2005Server& server);

}  // namespace tickwise
