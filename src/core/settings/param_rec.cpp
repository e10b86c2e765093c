/*
 * Reads and writes the entries of the settings index as a value-stream list, and finds the entry
 * that owns a chart's settings. ReadFrom and WriteTo must keep the same field order, Name then
 * SourcePath, between the list markers. AddOrReplace keeps a name from being doubled by removing
 * the first entry with that name before appending.
 */
#include "core/settings/param_rec.h"

#include "core/common/case_insensitive_path.h"
#include "core/common/text_convert.h"
#include "core/common/value_stream.h"

namespace tickwise {

void TParamRecObj::ReadData(ValueReader& reader) {
  Name = reader.ReadString();
  SourcePath = reader.ReadString();
}

void TParamRecObj::WriteData(ValueWriter& writer) const {
  writer.WriteString(Name);
  writer.WriteString(SourcePath);
}

void TParamRecList::Delete(std::size_t index) {
  // An index past the end is ignored instead of throwing.
  if (index < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

int TParamRecList::IndexOfName(const std::string& name) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].Name == name) return static_cast<int>(i);
  return -1;
}

void TParamRecList::AddOrReplace(TParamRecObj entry) {
  // The replaced entry moves to the end: [A, B, C] with a new A becomes [B, C, A].
  if (const int i = IndexOfName(entry.Name); i >= 0) Delete(static_cast<std::size_t>(i));
  Add(std::move(entry));
}

void TParamRecList::LoadFromFile(const std::string& path) {
  ValueReader reader = ValueReader::FromFile(path);
  ReadFrom(reader);
}

void TParamRecList::ReadFrom(ValueReader& reader) {
  reader.ReadListBegin();
  while (!reader.EndOfList()) {
    TParamRecObj entry;
    entry.ReadData(reader);
    Add(std::move(entry));
  }
  reader.ReadListEnd();
}

void TParamRecList::WriteTo(ValueWriter& writer) const {
  writer.WriteListBegin();
  for (const auto& entry : items_) entry.WriteData(writer);
  writer.WriteListEnd();
}

void TParamRecList::SaveToFile(const std::string& path) const {
  ValueWriter writer;
  WriteTo(writer);
  writer.SaveToFile(path);
}

std::string TrimTitle(const std::string& title) {
  std::size_t end = title.size();
  while (end > 0 && IsTrimChar(title[end - 1])) --end;
  return title.substr(0, end);
}

int FindSettingsEntry(const TParamRecList& list, SourceType source, const std::string& title,
                      const std::string& first_name) {
  const std::string trimmed = TrimTitle(title);
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const TParamRecObj& entry = list[i];
    // An empty first_name matches nothing, so a non-ASCII chart without one gets -1 and falls back
    // to Defaults.
    const bool match = source == SourceType::Ascii
                           ? entry.Name == trimmed
                           : !first_name.empty() && EqualsIgnoreCase(entry.SourcePath, first_name);
    if (match) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace tickwise
