// The TC2005 server as the main window hands it to the data pick dialog and to chart building:
// every call first makes sure the one connection of the run is made (greeting once, or saying
// that it could not connect), then goes to the server. Without a connection a call throws
// ETcServerError("Can't connect to TC2005 Server."), and IsConnected answers false.
#pragma once

#include "core/data/tc2005_server.h"

namespace tickwise {

class ConnectingTc2005Server final : public ITc2005Server {
 public:
  explicit ConnectingTc2005Server(TcServerConnection& connection) : connection_(connection) {}

  bool IsConnected() override;
  std::vector<std::string> GetSortNames() override { return Server().GetSortNames(); }
  TcChartLists GetChartLists() override { return Server().GetChartLists(); }
  TcSymbolArrays GetListSymbols(std::int32_t list) override {
    return Server().GetListSymbols(list);
  }
  TcSymbolArrays GetSortedListSymbols(std::int32_t list, std::int32_t sort) override {
    return Server().GetSortedListSymbols(list, sort);
  }
  TcSymbolArrays GetAllSymbols() override { return Server().GetAllSymbols(); }
  std::int32_t FindSymbol(const std::string& symbol) override {
    return Server().FindSymbol(symbol);
  }
  bool HasData(std::int32_t handle) override { return Server().HasData(handle); }
  std::string GetCompanyName(std::int32_t handle) override {
    return Server().GetCompanyName(handle);
  }
  TcPriceHistory GetPriceHistory(std::int32_t handle, std::int32_t reserved) override {
    return Server().GetPriceHistory(handle, reserved);
  }
  std::vector<float> GetBalanceOfPower(std::int32_t handle, std::int32_t reserved) override {
    return Server().GetBalanceOfPower(handle, reserved);
  }
  std::vector<float> GetMoneyStream(std::int32_t handle, std::int32_t reserved) override {
    return Server().GetMoneyStream(handle, reserved);
  }
  std::int32_t GetVersionMajor() override { return Server().GetVersionMajor(); }
  std::int32_t GetVersionMinor() override { return Server().GetVersionMinor(); }

 private:
  ITc2005Server& Server();
  TcServerConnection& connection_;
};

}  // namespace tickwise
