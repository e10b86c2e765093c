// The reader base: turns one source into a temporary data file of PriceRec records, oldest first.
// A reader is used for one load: create it, call Load or LoadRatio, read the results, free it.
//
// The base owns what happens when a load fails: a reader's Probe or Convert reports a failure by
// throwing a conversion, I/O or server error; the base shows that error's own message, deletes
// whatever the load had written and leaves Count 0 and DataFile empty, so the caller only adds its
// "Can't digest" report. Load and LoadRatio let only faults of the program itself escape.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/common/message_sink.h"
#include "core/data/price_rec.h"
#include "core/data/temp_names.h"

namespace tickwise {

class TSrcFileReader {
 public:
  TSrcFileReader(TempNameService& temp_names, IMessageSink& messages)
      : temp_names_(temp_names), messages_(messages) {}
  virtual ~TSrcFileReader() = default;
  TSrcFileReader(const TSrcFileReader&) = delete;
  TSrcFileReader& operator=(const TSrcFileReader&) = delete;

  // Converts one source. Success: Count > 0 and DataFile not empty.
  void Load(const std::string& source);
  // The relative-strength series source1 / source2 of two sources of this reader's type: the
  // closes of every date present in both, oldest first. Format 1, Title "T1 : T2".
  void LoadRatio(const std::string& source1, const std::string& source2);
  // Increments the shared counter and sets TempName to a fresh name (deleting any such file).
  void MakeTempName();

  bool Succeeded() const { return Count > 0 && !DataFile.empty(); }

  // A series of at most this many records stays in memory next to its data file (Records).
  static constexpr std::size_t kMaxKeptRecords = std::size_t{1} << 16;

  std::string FileName;  // the source: a file path, or for the TC2005 server the symbol
  std::string TempName;  // the data file being written
  std::string DataFile;  // the finished data file after a successful load; empty after a failure
  std::string Title;     // display name of the series
  DataFormat Format = dfNone;
  std::int32_t Count = 0;
  bool DatedText = false;  // ASCII reader: the first column holds a date with separators
  // The records of DataFile as written, oldest first, when the reader kept them (a series of at
  // most kMaxKeptRecords records from a reader that keeps them); empty otherwise. The steps that
  // follow in the same process take them instead of reading the file back.
  std::vector<PriceRec> Records;

 protected:
  // Inspects FileName and sets Format (0 when the source is not of this reader's kind). Opens
  // nothing for writing. Throws when the source cannot be read.
  virtual void Probe() = 0;
  // Writes TempName from the source and sets Count; may refine Format and set Title. Throws
  // when the load must fail with a message; the base removes TempName then.
  virtual void Convert() = 0;
  // A reader calls this for every record it writes to TempName, in the file's order; the records
  // stay in Records while there are at most kMaxKeptRecords of them, else none are kept.
  void KeepRecord(const PriceRec& rec) {
    if (!keep_records_) return;
    if (Records.size() == kMaxKeptRecords) {
      DropKeptRecords();
      return;
    }
    Records.push_back(rec);
  }
  void DropKeptRecords() {
    Records.clear();
    Records.shrink_to_fit();
    keep_records_ = false;
  }
  // Records holds every record of the data file being written.
  bool HoldsAllRecords() const {
    return keep_records_ && Count > 0 && Records.size() == static_cast<std::size_t>(Count);
  }

 private:
  // Load steps 2-4 for one source; false when the source was not recognised or failed (its
  // message shown, nothing left behind).
  bool LoadOne(const std::string& source);
  bool ProbeAndConvert();
  void Fail();

  TempNameService& temp_names_;
  IMessageSink& messages_;
  bool keep_records_ = false;
};

// Deletes a file if it exists; never throws.
void DeleteFileQuietly(const std::string& path);

}  // namespace tickwise
