// A list of owned indicator records: a chart's drawing list, and the content of a settings file
// (one record per kind, position = kind, record 0 the price plot's settings).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/common/message_sink.h"
#include "core/indicators/osc_obj.h"

namespace tickwise {

class ValueReader;
class ValueWriter;

class TPlotRecList {
 public:
  TPlotRecList() = default;
  TPlotRecList(TPlotRecList&&) noexcept = default;
  TPlotRecList& operator=(TPlotRecList&&) noexcept = default;

  std::size_t Count() const { return items_.size(); }
  TOscObj& operator[](std::size_t index) { return *items_.at(index); }
  const TOscObj& operator[](std::size_t index) const { return *items_.at(index); }
  // Takes ownership; returns the new record.
  TOscObj& Add(std::unique_ptr<TOscObj> record);
  void Delete(std::size_t index);
  // Frees every record, then empties the list.
  void Clear() { items_.clear(); }

  // Writes list begin, every record, list end through the safe replacement (safe_file.h): the
  // old file stays whole until the new one is complete. Throws EInOutError when the file cannot
  // be written.
  void SaveToFile(const std::string& path) const;
  void WriteTo(ValueWriter& writer) const;

  // Appends one plain TOscObj per record of the file (they keep their Kind but are settings
  // holders, not indicators). Throws EInOutError when the file cannot be opened and
  // EStreamReadError when it does not start with a list begin. A record that cannot be read shows
  // "Trouble reading saved oscillator settings." through `messages`, is discarded, the records
  // before it stay, and EStreamReadError is thrown.
  void LoadFromFile(const std::string& path, IMessageSink& messages);
  void ReadFrom(ValueReader& reader, IMessageSink& messages);

 private:
  std::vector<std::unique_ptr<TOscObj>> items_;
};

// The factory settings of every kind: 31 records, position = kind (the settings editor's reset).
TPlotRecList FactorySettings();

}  // namespace tickwise
