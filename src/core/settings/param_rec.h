// The settings index: which symbol or file owns which settings file. The same list type holds the
// favourites and the symbol lists of the data pick dialog.
//
// File form (a value stream, no header): 0x01 list begin; per entry the string Name, then the
// string SourcePath; 0x00 list end. A string is 0x06 + 1-byte length + bytes up to 255 bytes,
// else 0x0C + 4-byte little-endian length + bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/data/price_rec.h"

namespace tickwise {

class ValueReader;
class ValueWriter;

struct TParamRecObj {
  std::string Name;        // the symbol or security name; its settings file is Name + ".prm"
  std::string SourcePath;  // what the chart was loaded from; empty for "Defaults"

  void ReadData(ValueReader& reader);
  void WriteData(ValueWriter& writer) const;
};

inline constexpr const char* kDefaultsName = "Defaults";

class TParamRecList {
 public:
  std::size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  TParamRecObj& operator[](std::size_t index) { return items_.at(index); }
  const TParamRecObj& operator[](std::size_t index) const { return items_.at(index); }
  const std::vector<TParamRecObj>& Items() const { return items_; }

  void Add(TParamRecObj entry) { items_.push_back(std::move(entry)); }
  void Delete(std::size_t index);
  void Clear() { items_.clear(); }

  // Index of the first entry with this Name (exact), or -1.
  int IndexOfName(const std::string& name) const;
  // Removes the first entry with the same Name, then appends `entry` at the end.
  void AddOrReplace(TParamRecObj entry);

  // Appends the entries of an index file; entries already in the list stay. Throws EInOutError
  // when the file cannot be read and EStreamReadError when it is malformed (the entries read
  // before the bad one are then appended).
  void LoadFromFile(const std::string& path);
  // The same from a value stream already in memory (EStreamReadError only).
  void ReadFrom(ValueReader& reader);
  // Writes the list through a temporary file renamed over `path`, so the old index survives a
  // failed write. Throws EInOutError.
  void SaveToFile(const std::string& path) const;
  void WriteTo(ValueWriter& writer) const;

 private:
  std::vector<TParamRecObj> items_;
};

// The series title as the settings lookup uses it: trailing blanks (and control characters)
// removed.
std::string TrimTitle(const std::string& title);

// Index of the entry that owns the settings of a chart, or -1: for ASCII data the first entry
// whose Name equals the trimmed title; for every other source the first whose SourcePath names
// the same source as `first_name`. Paths compare without regard to case, since the same file may
// be spelled either way (older indexes hold upper-cased paths).
int FindSettingsEntry(const TParamRecList& list, SourceType source, const std::string& title,
                      const std::string& first_name);

}  // namespace tickwise
