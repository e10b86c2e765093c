/*
 * Owns indicator records through unique_ptr and moves them to and from a value stream as one list
 * of records. Loading appends to what the list already holds, so a caller that wants a replacement
 * clears the list first.
 */
#include "core/indicators/plot_rec_list.h"

#include "core/common/texts.h"
#include "core/common/value_stream.h"
#include "core/indicators/indicator_catalogue.h"

namespace tickwise {

TOscObj& TPlotRecList::Add(std::unique_ptr<TOscObj> record) {
  items_.push_back(std::move(record));
  return *items_.back();
}

void TPlotRecList::Delete(std::size_t index) {
  // An out-of-range index is ignored; the records after the deleted one shift down, so position no
  // longer equals kind.
  if (index < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void TPlotRecList::WriteTo(ValueWriter& writer) const {
  writer.WriteListBegin();
  for (const auto& item : items_) item->WriteData(writer);
  writer.WriteListEnd();
}

void TPlotRecList::SaveToFile(const std::string& path) const {
  ValueWriter writer;
  WriteTo(writer);
  writer.SaveToFile(path);
}

void TPlotRecList::ReadFrom(ValueReader& reader, IMessageSink& messages) {
  reader.ReadListBegin();
  try {
    while (!reader.EndOfList()) {
      auto record = std::make_unique<TOscObj>();
      record->ReadData(reader);
      // A record is added only after it has been read whole; one that throws part-way is freed
      // during unwinding.
      items_.push_back(std::move(record));
    }
    reader.ReadListEnd();
  } catch (const EStreamReadError&) {
    messages.ShowMessage(texts::kTroubleReadingOsc);
    // Rethrown after the message so the caller still sees the failure, with the earlier records
    // kept.
    throw;
  }
}

void TPlotRecList::LoadFromFile(const std::string& path, IMessageSink& messages) {
  ValueReader reader = ValueReader::FromFile(path);
  ReadFrom(reader, messages);
}

TPlotRecList FactorySettings() {
  TPlotRecList list;
  // The inclusive bound yields kIndicatorKindCount + 1 records, kinds 0 through 30.
  for (int kind = 0; kind <= kIndicatorKindCount; ++kind) {
    auto record = std::make_unique<TOscObj>();
    ApplyFactoryDefaults(*record, static_cast<IndicatorKind>(kind));
    list.Add(std::move(record));
  }
  return list;
}

}  // namespace tickwise
