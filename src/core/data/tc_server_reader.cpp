#include "core/data/tc_server_reader.h"

#include <algorithm>

#include "core/common/day_number.h"
#include "core/common/errors.h"
#include "core/common/texts.h"
#include "core/data/data_file.h"

namespace tickwise {

namespace {

// The server's array element `index`; an index past the end is an error of the load, as it is
// when a day is missing from one of the arrays.
template <typename T>
T At(const std::vector<T>& values, std::size_t index) {
  if (index >= values.size()) throw EConvertError(std::string(texts::kTcTooFewValues));
  return values[index];
}

// YYYYMMDD as the server numbers its days; the year is taken as it stands.
double ServerDate(std::int32_t yyyymmdd) {
  return EncodeDate(yyyymmdd / 10000, (yyyymmdd / 100) % 100, yyyymmdd % 100);
}

}  // namespace

void TTcServerReader::Probe() {
  Format = dfTcServer;
}

void TTcServerReader::Convert() {
  Count = 0;
  Title = FileName;
  if (server_ == nullptr) return;
  // A server that fails or dies in the middle of the load fails the load with its message (the
  // reader base shows it), never the program.
  const std::int32_t handle = server_->FindSymbol(FileName);
  Title += ' ';
  Title += server_->GetCompanyName(handle);
  if (!server_->HasData(handle)) return;
  const std::vector<float> balance_of_power = server_->GetBalanceOfPower(handle, 0);
  const std::vector<float> money_stream = server_->GetMoneyStream(handle, 0);
  const TcPriceHistory history = server_->GetPriceHistory(handle, 0);
  if (history.close.empty()) return;
  WriteDays(history, balance_of_power, money_stream);
}

void TTcServerReader::WriteDays(const TcPriceHistory& history,
                                const std::vector<float>& balance_of_power,
                                const std::vector<float>& money_stream) {
  const bool has_bop = !balance_of_power.empty();
  const bool has_ms = !money_stream.empty();
  std::size_t n = history.close.size();
  if (has_bop && has_ms) n = std::min({n, balance_of_power.size(), money_stream.size()});

  DataFileWriter out(TempName);
  // The server's first element is the newest day; the data file is written oldest first.
  for (std::size_t i = n; i-- > 0;) {
    PriceRec rec;
    rec.Date = ServerDate(At(history.date, i));
    rec.Open = At(history.open, i);
    rec.High = At(history.high, i);
    rec.Low = At(history.low, i);
    rec.Close = At(history.close, i);
    rec.Volume = static_cast<float>(At(history.volume, i));
    rec.TcMs = has_ms ? At(money_stream, i) : 0.0f;
    rec.TcBop = has_bop ? At(balance_of_power, i) : 0.0f;
    out.Append(rec);
    ++Count;
  }
  out.Close();
}

}  // namespace tickwise
