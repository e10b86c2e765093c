/*
 * Glues, truncates and writes byte buffers for the binary-format tests, taking MBF singles from
 * samples::AppendMbf.
 */
#include "support/binary_fixtures.h"

namespace tickwise::testing {

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Cut(const Bytes& bytes, std::size_t size) {
  // A size past the end returns the whole buffer.
  return Bytes(bytes.begin(),
               bytes.begin() + static_cast<std::ptrdiff_t>(std::min(size, bytes.size())));
}

Bytes Mbf(double value) {
  Bytes b;
  samples::AppendMbf(b, value);
  return b;
}

std::string WriteBinary(const TempDir& dir, const std::string& name, const Bytes& bytes) {
  return dir.Write(name, std::string(bytes.begin(), bytes.end()));
}

}  // namespace tickwise::testing
