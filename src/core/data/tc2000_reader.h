// The reader of TC2000 v3 symbol files: 24-byte records of six MBF singles, the first two
// records headers. The first data record tells which fields are real.
#pragma once

#include "core/data/src_file_reader.h"

namespace tickwise {

inline constexpr std::size_t kTc2000RecordSize = 24;

class TTc2000FileReader : public TSrcFileReader {
 public:
  using TSrcFileReader::TSrcFileReader;

 protected:
  // FileName is the path of the symbol file.
  void Probe() override;
  void Convert() override;
};

}  // namespace tickwise
