// The tagged byte encoding of settings files, the settings index, symbol lists and chart groups.
// Every value is a tag byte and its payload, little-endian:
//   0x00 list end, 0x01 list begin,
//   0x02 int8, 0x03 int16, 0x04 int32 (the writer picks the smallest that holds the value),
//   0x05 float: 10-byte x87 extended,
//   0x06 string: 1-byte length + bytes (texts of at most 255 bytes),
//   0x0C string: 4-byte length + bytes (longer texts),
//   0x08 false, 0x09 true.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/errors.h"

namespace tickwise {

// A value stream that ends early or holds a value of the wrong kind.
class EStreamReadError : public EInOutError {
 public:
  using EInOutError::EInOutError;
};

namespace value_tag {
inline constexpr std::uint8_t kListEnd = 0x00;
inline constexpr std::uint8_t kListBegin = 0x01;
inline constexpr std::uint8_t kInt8 = 0x02;
inline constexpr std::uint8_t kInt16 = 0x03;
inline constexpr std::uint8_t kInt32 = 0x04;
inline constexpr std::uint8_t kExtended = 0x05;
inline constexpr std::uint8_t kString = 0x06;
inline constexpr std::uint8_t kFalse = 0x08;
inline constexpr std::uint8_t kTrue = 0x09;
inline constexpr std::uint8_t kLongString = 0x0C;
}  // namespace value_tag

class ValueWriter {
 public:
  void WriteListBegin() { bytes_.push_back(value_tag::kListBegin); }
  void WriteListEnd() { bytes_.push_back(value_tag::kListEnd); }
  void WriteInteger(std::int32_t value);
  void WriteBoolean(bool value) { bytes_.push_back(value ? value_tag::kTrue : value_tag::kFalse); }
  void WriteFloat(long double value);
  void WriteString(std::string_view text);

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  // Writes the bytes to `path` through the safe replacement (safe_file.h): the old file stays
  // whole until the new one is complete. Throws EInOutError on failure. The one way to write a
  // value-stream file: settings, the settings index, symbol lists, groups, indicator lists.
  void SaveToFile(const std::string& path) const;

 private:
  std::vector<std::uint8_t> bytes_;
};

// Reads values from a byte buffer; every read is checked against the end of the buffer and
// throws EStreamReadError when the stream ends early or the tag is not of the expected kind.
class ValueReader {
 public:
  explicit ValueReader(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  // Reads the whole file; throws EInOutError when it cannot be opened or read, is not a regular
  // file (a FIFO, a device, a folder) or is larger than 64 MB.
  static ValueReader FromFile(const std::string& path);

  // The next tag without consuming it; throws at the end of the stream.
  std::uint8_t PeekTag() const;
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  // True when the next value is a list end.
  bool EndOfList() const { return PeekTag() == value_tag::kListEnd; }

  void ReadListBegin();
  void ReadListEnd();
  // Any of the three integer tags.
  std::int32_t ReadInteger();
  // Any tag other than 0x09 is false (the tag byte is consumed).
  bool ReadBoolean();
  // An extended float, or an integer tag read as its value.
  long double ReadFloat();
  // Either string tag.
  std::string ReadString();

  std::size_t Position() const { return pos_; }

 private:
  std::uint8_t TakeByte();
  const std::uint8_t* Take(std::size_t count);
  std::vector<std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace tickwise
