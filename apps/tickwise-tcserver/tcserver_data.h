// What tickwise-tcserver serves: every ASCII price file of a folder as one symbol, with a
// company name, chart lists, sort orders, and balance of power and money stream computed from
// the bars. Plain C++ over the core, so that it is tested without a bus; main.cpp puts it on
// D-Bus.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/common/locale_format.h"
#include "core/data/price_rec.h"
#include "core/data/tc2005_server.h"

namespace tickwise::tcserver {

inline constexpr char kConfigFileName[] = "tcserver.conf";
inline constexpr std::int32_t kVersionMajor = 5;
inline constexpr std::int32_t kVersionMinor = 0;
// Longest symbol and company name served (bytes); longer ones are cut at a character boundary.
inline constexpr std::size_t kMaxSymbolBytes = 32;
inline constexpr std::size_t kMaxCompanyBytes = 128;
// Longest line of the configuration file (bytes); a longer line is an error.
inline constexpr std::size_t kMaxConfigLineBytes = 4096;

// A configuration or folder that cannot be served; the message says what to fix.
class EServerSetup : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Balance of power per bar (oldest first): 100 x the 14-day exponential average of
// (close - open) / (high - low), 0 for a bar without range. Between -100 and 100.
std::vector<float> ComputeBalanceOfPower(const std::vector<PriceRec>& bars);
// Money stream per bar (oldest first): starts at the first close and moves by each day's
// change of the close weighted by the day's volume against its 50-day average (at most 5x;
// weight 1 without volume).
std::vector<float> ComputeMoneyStream(const std::vector<PriceRec>& bars);

enum class SortKey { Symbol, Company, Close, Volume, Change };

struct SortOrder {
  std::string name;
  SortKey key = SortKey::Symbol;
  bool descending = false;
};

struct ChartList {
  std::string name;
  std::int32_t type = 0;
  // Symbols, or the members "*" (every symbol), "*up" and "*down" (closed up or down on the
  // last day).
  std::vector<std::string> members;
};

struct ServedSymbol {
  std::string symbol;   // the file name without extension, upper case
  std::string company;  // from the configuration, else symbol + " HOLDINGS"
  std::string file;
  std::vector<PriceRec> bars;  // oldest first; missing open/high/low filled in
  std::vector<float> balance_of_power;
  std::vector<float> money_stream;
  // Testing aid: array name -> how many of the newest values are delivered.
  std::map<std::string, std::size_t> trims;
};

class ServerData final : public ITc2005Server {
 public:
  // Reads every price file of `folder` (files the ASCII reader cannot read are skipped with a
  // note) and the configuration at `config_path` (empty: folder/tcserver.conf, used when it
  // exists). Throws EServerSetup.
  static ServerData Load(const std::string& folder, const std::string& config_path,
                         const LocaleFormat& locale, std::ostream& notes);

  const std::vector<ServedSymbol>& Symbols() const { return symbols_; }
  const std::vector<SortOrder>& Sorts() const { return sorts_; }
  const std::vector<ChartList>& Lists() const { return lists_; }

  bool IsConnected() override { return true; }
  std::vector<std::string> GetSortNames() override;
  TcChartLists GetChartLists() override;
  // List 0 holds every symbol in symbol order; list n >= 1 is the n-th chart list; a list
  // number out of range gives empty arrays. Sort 0 (or out of range) keeps the list's order.
  TcSymbolArrays GetListSymbols(std::int32_t list_number) override;
  TcSymbolArrays GetSortedListSymbols(std::int32_t list_number, std::int32_t sort_number) override;
  TcSymbolArrays GetAllSymbols() override;
  // Handles are 1-based positions in symbol order, found without regard to case; 0 when the
  // symbol is unknown.
  std::int32_t FindSymbol(const std::string& symbol) override;
  bool HasData(std::int32_t handle) override;
  std::string GetCompanyName(std::int32_t handle) override;
  // Newest day first.
  TcPriceHistory GetPriceHistory(std::int32_t handle, std::int32_t reserved) override;
  std::vector<float> GetBalanceOfPower(std::int32_t handle, std::int32_t reserved) override;
  std::vector<float> GetMoneyStream(std::int32_t handle, std::int32_t reserved) override;
  std::int32_t GetVersionMajor() override { return kVersionMajor; }
  std::int32_t GetVersionMinor() override { return kVersionMinor; }

 private:
  const ServedSymbol* ByHandle(std::int32_t handle) const;
  std::vector<std::size_t> Members(const ChartList& list) const;
  TcSymbolArrays Arrays(const std::vector<std::size_t>& indexes) const;

  std::vector<ServedSymbol> symbols_;  // in symbol order
  std::vector<SortOrder> sorts_;
  std::vector<ChartList> lists_;
};

}  // namespace tickwise::tcserver
