// The reader of ASCII price files: one trading day a line, a date in the first column and one to
// six numbers after it, separated by commas, blanks or tabs, after any number of heading lines.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/common/line_reader.h"
#include "core/common/locale_format.h"
#include "core/data/conversions.h"
#include "core/data/src_file_reader.h"

namespace tickwise {

// Which record field a column of a data line fills.
enum class AsciiColumn : std::uint8_t { Skip, Open, High, Low, Close, Volume, OpenInt };

class TAsciiFileReader : public TSrcFileReader {
 public:
  static constexpr int kMaxColumns = 64;

  TAsciiFileReader(TempNameService& temp_names, IMessageSink& messages, LocaleFormat locale = {})
      : TSrcFileReader(temp_names, messages), locale_(std::move(locale)) {}

  std::int32_t HeaderLines = 0;
  char Separator = 0;  // ',', ' ', '\t', or 0 when none was found

  // The meaning of the columns after the date: from a heading that names them, else from the
  // column count of the first data line.
  int ColumnCount() const { return column_count_; }
  AsciiColumn ColumnMeaning(int column) const { return columns_[static_cast<std::size_t>(column)]; }
  bool NamedColumns() const { return named_columns_; }

  // Off: every data line goes through the general parse (the fast one is compared with it).
  void SetFastLines(bool on) { fast_lines_ = on; }

  // The separator a line chooses: comma when commas outnumber blanks and blanks are at least as
  // many as tabs, and so on; 0 when no character wins.
  static char ChooseSeparator(std::string_view trimmed_line);

 protected:
  void Probe() override;
  void Convert() override;

 private:
  void SetColumnsByCount(int numbers);
  bool SetColumnsByHeading(std::string_view heading, int fields_in_data_line);
  void ReverseIfNewestFirst();
  bool ParseLine(std::string_view raw, long long line_number, PriceRec& rec) const;
  bool FastLine(std::string_view line, PriceRec& rec);

  LocaleFormat locale_;
  // The probe's reader, standing at the first data line, so that the conversion reads on from
  // there instead of opening and reading the file again.
  std::unique_ptr<LineReader> probed_;
  int column_count_ = 0;
  bool named_columns_ = false;
  bool fast_lines_ = true;
  YymmddDates dates_;
  std::array<AsciiColumn, kMaxColumns> columns_{};
};

}  // namespace tickwise
