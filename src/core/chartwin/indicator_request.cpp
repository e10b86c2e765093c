#include "core/chartwin/indicator_request.h"

#include "core/common/safe_file.h"

namespace tickwise {

std::vector<IndicatorRequest> ReadIndicatorRequests(const std::string& path) {
  const std::string bytes = ReadFileContents(path);
  std::vector<IndicatorRequest> requests;
  requests.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    requests.push_back(
        {static_cast<std::uint8_t>(bytes[i]), static_cast<std::uint8_t>(bytes[i + 1])});
  return requests;
}

}  // namespace tickwise
