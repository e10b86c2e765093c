// A TC2005 server held in memory, for the reader and list tests: every answer is a field that
// the test sets, every call is logged, and any operation can be made to fail.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/data/tc2005_server.h"

namespace tickwise::testing {

// What one symbol answers; each per-handle query returns these fields unchanged.
struct FakeSymbol {
  std::string company;
  bool has_data = true;
  TcPriceHistory history;
  std::vector<float> balance_of_power;
  std::vector<float> money_stream;
};

class FakeTc2005Server : public ITc2005Server {
 public:
  bool connected = true;
  std::int32_t major = 5;
  std::int32_t minor = 0;
  std::vector<std::string> sort_names;
  TcChartLists chart_lists;
  TcSymbolArrays list_symbols;  // the answer of every symbol-array operation
  // Handles come from the map's key order: the first key in sorted order is handle 1, the next 2,
  // and so on. Adding a symbol that sorts earlier shifts the handles of every symbol after it.
  std::map<std::string, FakeSymbol> symbols;
  // Matched against the first word of each logged call, so "GetListSymbols" fails every list
  // number.
  std::set<std::string> failing;   // names of operations that throw
  std::vector<std::string> calls;  // "GetSortedListSymbols 2 1", "FindSymbol ABC", ...

  // The comma operator logs the call, which may throw, before the field is returned.
  bool IsConnected() override { return Call("IsConnected"), connected; }
  std::vector<std::string> GetSortNames() override { return Call("GetSortNames"), sort_names; }
  TcChartLists GetChartLists() override { return Call("GetChartLists"), chart_lists; }
  TcSymbolArrays GetListSymbols(std::int32_t list) override {
    return Call("GetListSymbols " + std::to_string(list)), list_symbols;
  }
  TcSymbolArrays GetSortedListSymbols(std::int32_t list, std::int32_t sort) override {
    Call("GetSortedListSymbols " + std::to_string(list) + " " + std::to_string(sort));
    return list_symbols;
  }
  TcSymbolArrays GetAllSymbols() override { return Call("GetAllSymbols"), list_symbols; }
  // Returns the 1-based position of the symbol in key order, or 0 when it is absent, matching
  // ByHandle's numbering.
  std::int32_t FindSymbol(const std::string& symbol) override {
    Call("FindSymbol " + symbol);
    std::int32_t handle = 1;
    for (const auto& entry : symbols) {
      if (entry.first == symbol) return handle;
      ++handle;
    }
    return 0;
  }
  // An unknown handle answers false, not an error.
  bool HasData(std::int32_t handle) override {
    Call("HasData");
    const FakeSymbol* s = ByHandle(handle);
    return s != nullptr && s->has_data;
  }
  std::string GetCompanyName(std::int32_t handle) override {
    Call("GetCompanyName");
    const FakeSymbol* s = ByHandle(handle);
    return s ? s->company : std::string();
  }
  // The reserved argument is logged so tests can check what the reader passed; an unknown handle
  // gives an empty history.
  TcPriceHistory GetPriceHistory(std::int32_t handle, std::int32_t reserved) override {
    Call("GetPriceHistory " + std::to_string(reserved));
    const FakeSymbol* s = ByHandle(handle);
    return s ? s->history : TcPriceHistory{};
  }
  std::vector<float> GetBalanceOfPower(std::int32_t handle, std::int32_t) override {
    Call("GetBalanceOfPower");
    const FakeSymbol* s = ByHandle(handle);
    return s ? s->balance_of_power : std::vector<float>{};
  }
  std::vector<float> GetMoneyStream(std::int32_t handle, std::int32_t) override {
    Call("GetMoneyStream");
    const FakeSymbol* s = ByHandle(handle);
    return s ? s->money_stream : std::vector<float>{};
  }
  std::int32_t GetVersionMajor() override { return Call("GetVersionMajor"), major; }
  std::int32_t GetVersionMinor() override { return Call("GetVersionMinor"), minor; }

 private:
  // The call is recorded before the failure check, so an operation that throws still shows up in
  // calls.
  void Call(const std::string& what) {
    calls.push_back(what);
    const std::string name = what.substr(0, what.find(' '));
    if (failing.count(name)) throw ETcServerError(name + " failed");
  }
  // Walks the map in key order counting from 1; handle 0, a negative handle or one past the last
  // symbol gives nullptr.
  const FakeSymbol* ByHandle(std::int32_t handle) const {
    std::int32_t h = 1;
    for (const auto& entry : symbols) {
      if (h++ == handle) return &entry.second;
    }
    return nullptr;
  }
};

}  // namespace tickwise::testing
