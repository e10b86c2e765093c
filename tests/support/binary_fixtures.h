// Test fixtures of binary sources: the record writers of samplegen plus a few helpers to glue
// records into files, cut them short and write them into a test folder.
#pragma once

#include <initializer_list>
#include <string>

#include "samplegen/binary_samples.h"
#include "support/temp_dir.h"

namespace tickwise::testing {

using samples::Bytes;

// The pieces one after the other.
Bytes Join(std::initializer_list<Bytes> parts);
// The first `size` bytes (a truncated file).
Bytes Cut(const Bytes& bytes, std::size_t size);
// The four bytes of an MBF single.
Bytes Mbf(double value);
// Writes `bytes` as `name` in `dir`; returns the full path.
std::string WriteBinary(const TempDir& dir, const std::string& name, const Bytes& bytes);

}  // namespace tickwise::testing
