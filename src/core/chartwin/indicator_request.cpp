#include "core/chartwin/indicator_request.h"

#include "core/common/regular_file.h"

namespace tickwise {

namespace {
// Far more requests than a chart can use; a larger file is not a request list.
constexpr std::size_t kMaxRequestListBytes = std::size_t{1} << 16;
}  // namespace

std::vector<IndicatorRequest> ReadIndicatorRequests(const std::string& path) {
  const std::string bytes = ReadRegularFile(path, kMaxRequestListBytes);
  std::vector<IndicatorRequest> requests;
  requests.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    requests.push_back(
        {static_cast<std::uint8_t>(bytes[i]), static_cast<std::uint8_t>(bytes[i + 1])});
  return requests;
}

}  // namespace tickwise
