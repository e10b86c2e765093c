#include "core/common/safe_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/common/errors.h"

namespace tickwise {
namespace {

std::string TemporarySibling(const std::string& path) {
  // Hidden, unique per process and per call, so two running copies never share one.
  static std::atomic<unsigned> sequence{0};
  const std::filesystem::path p(path);
  std::string name(1, '.');
  name += p.filename().string();
  name += '.';
  name += std::to_string(::getpid());
  name += '.';
  name += std::to_string(sequence++);
  name += ".part";
  return (p.parent_path() / name).string();
}

}  // namespace

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  const std::string temp = TemporarySibling(path);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw EInOutError("Cannot write the file \"" + path + "\": " + std::strerror(errno));
  std::size_t done = 0;
  int error = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    throw EInOutError("Cannot write the file \"" + path + "\": " + std::strerror(error));
  }
}

std::string ReadFileContents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EInOutError("Cannot open the file \"" + path + "\"");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EInOutError("Cannot read the file \"" + path + "\"");
  return bytes;
}

bool TryReplaceFileBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
  try {
    ReplaceFileContents(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace tickwise
