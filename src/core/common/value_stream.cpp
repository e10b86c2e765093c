/*
 * Encodes values into a growing byte buffer and decodes them from one, each value being a tag byte
 * followed by a little-endian payload. ValueWriter appends to bytes_, and SaveToFile hands the
 * whole buffer to ReplaceFileContents. ValueReader loads a file of at most 64 MB into memory and
 * walks it with pos_. Every read goes through Take, which checks the remaining length before
 * advancing. A read that fails on a bad tag throws EStreamReadError after the tag byte has already
 * been consumed.
 */
#include "core/common/value_stream.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "core/common/regular_file.h"
#include "core/common/safe_file.h"

namespace tickwise {

// WriteFloat and ReadFloat copy ten raw bytes of a long double, and that layout only matches the
// stored float when long double has a 64-bit mantissa.
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit extended type");

void ValueWriter::WriteInteger(std::int32_t value) {
  // The bytes are taken from the unsigned copy, so negative values give their two's-complement
  // bytes; for example, -200 is outside int8 and is written as kInt16, 0x38, 0xFF.
  auto u = static_cast<std::uint32_t>(value);
  if (value >= -128 && value <= 127) {
    bytes_.push_back(value_tag::kInt8);
    bytes_.push_back(static_cast<std::uint8_t>(u));
  } else if (value >= -32768 && value <= 32767) {
    bytes_.push_back(value_tag::kInt16);
    bytes_.push_back(static_cast<std::uint8_t>(u));
    bytes_.push_back(static_cast<std::uint8_t>(u >> 8));
  } else {
    bytes_.push_back(value_tag::kInt32);
    for (int shift = 0; shift < 32; shift += 8)
      bytes_.push_back(static_cast<std::uint8_t>(u >> shift));
  }
}

void ValueWriter::WriteFloat(long double value) {
  // The first ten bytes of an x87 long double in memory are the extended value, little-endian.
  std::uint8_t raw[sizeof(long double)] = {};
  std::memcpy(raw, &value, sizeof(long double));
  bytes_.push_back(value_tag::kExtended);
  bytes_.insert(bytes_.end(), raw, raw + 10);
}

void ValueWriter::WriteString(std::string_view text) {
  const auto size = text.size();
  // A 255-byte text gets tag 0x06 and one length byte, while a 256-byte text gets tag 0x0C and
  // four length bytes.
  if (size <= 255) {
    bytes_.push_back(value_tag::kString);
    bytes_.push_back(static_cast<std::uint8_t>(size));
  } else {
    bytes_.push_back(value_tag::kLongString);
    const auto n = static_cast<std::uint32_t>(size);
    for (int shift = 0; shift < 32; shift += 8)
      bytes_.push_back(static_cast<std::uint8_t>(n >> shift));
  }
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void ValueWriter::SaveToFile(const std::string& path) const {
  ReplaceFileContents(path, std::span<const std::uint8_t>(bytes_));
}

ValueReader ValueReader::FromFile(const std::string& path) {
  // Settings files and indexes are small; a FIFO, a device or a huge file is not one of them.
  constexpr std::size_t kMaxStreamFileBytes = std::size_t{64} << 20;
  const std::string bytes = ReadRegularFile(path, kMaxStreamFileBytes);
  return ValueReader(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::uint8_t ValueReader::PeekTag() const {
  // PeekTag leaves pos_ unchanged, so ReadFloat can choose between the integer and float paths
  // before anything is consumed.
  if (pos_ >= bytes_.size()) throw EStreamReadError("Read beyond end of stream");
  return bytes_[pos_];
}

std::uint8_t ValueReader::TakeByte() {
  return *Take(1);
}

const std::uint8_t* ValueReader::Take(std::size_t count) {
  // The check compares count with the bytes left instead of computing pos_ + count, so a huge
  // count, such as a 4-byte string length near 2^32, cannot overflow; pos_ never passes size, so
  // the subtraction cannot wrap.
  if (count > bytes_.size() - pos_) throw EStreamReadError("Read beyond end of stream");
  const std::uint8_t* p = bytes_.data() + pos_;
  pos_ += count;
  return p;
}

void ValueReader::ReadListBegin() {
  if (TakeByte() != value_tag::kListBegin) throw EStreamReadError("Invalid property value");
}

void ValueReader::ReadListEnd() {
  if (TakeByte() != value_tag::kListEnd) throw EStreamReadError("Invalid property value");
}

std::int32_t ValueReader::ReadInteger() {
  switch (TakeByte()) {
    case value_tag::kInt8:
      // The cast to int8_t sign-extends the byte, so 0xFF reads back as -1.
      return static_cast<std::int8_t>(*Take(1));
    case value_tag::kInt16: {
      const std::uint8_t* p = Take(2);
      return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | p[1] << 8));
    }
    case value_tag::kInt32: {
      const std::uint8_t* p = Take(4);
      return static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                       std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
    }
    default:
      throw EStreamReadError("Invalid property value");
  }
}

bool ValueReader::ReadBoolean() {
  return TakeByte() == value_tag::kTrue;
}

long double ValueReader::ReadFloat() {
  const std::uint8_t tag = PeekTag();
  // An integer tag is read and widened, so kInt8 with byte 0x05 gives 5.0.
  if (tag == value_tag::kInt8 || tag == value_tag::kInt16 || tag == value_tag::kInt32)
    return ReadInteger();
  if (TakeByte() != value_tag::kExtended) throw EStreamReadError("Invalid property value");
  // The value starts at zero, so any bytes of the long double past the tenth stay zero.
  long double value = 0;
  std::memcpy(&value, Take(10), 10);
  return value;
}

std::string ValueReader::ReadString() {
  std::size_t length = 0;
  switch (TakeByte()) {
    case value_tag::kString:
      length = *Take(1);
      break;
    case value_tag::kLongString: {
      const std::uint8_t* p = Take(4);
      length = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
               std::uint32_t(p[3]) << 24;
      break;
    }
    default:
      throw EStreamReadError("Invalid property value");
  }
  const std::uint8_t* text = Take(length);  // checked against what the stream holds
  return std::string(reinterpret_cast<const char*>(text), length);
}

}  // namespace tickwise
