// The reader of source type 4: the price history of one symbol of the running TC2005 server,
// with the balance-of-power and money-stream values only that server delivers (format 7).
#pragma once

#include <cstdint>

#include "core/data/src_file_reader.h"
#include "core/data/tc2005_server.h"

namespace tickwise {

class TTcServerReader : public TSrcFileReader {
 public:
  // `server` may be null (never connected): every load then fails.
  TTcServerReader(TempNameService& temp_names, IMessageSink& messages, ITc2005Server* server)
      : TSrcFileReader(temp_names, messages), server_(server) {}

  std::int32_t Spare = 0;  // a field of the record that no operation reads

 protected:
  // The format is always 7; the server is not asked.
  void Probe() override;
  // Title := symbol + " " + company name; the days come newest first from the server and are
  // written oldest first. Any failure leaves Count 0, which fails the load.
  void Convert() override;

 private:
  void WriteDays(const TcPriceHistory& history, const std::vector<float>& balance_of_power,
                 const std::vector<float>& money_stream);

  ITc2005Server* server_;
};

}  // namespace tickwise
