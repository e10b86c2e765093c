/*
 * Opens files so that only regular ones are read or written, each stdio FILE owned by a FileHandle
 * that closes it. TryOpenRegularFileForReading opens without blocking, checks the type of the open
 * descriptor, clears O_NONBLOCK and wraps it in a FILE; OpenRegularFileForReading and
 * ReadRegularFile turn its refusal into EInOutError. CreateFileForWriting applies the same type
 * check after creating.
 */
#include "core/common/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "core/common/errors.h"
#include "core/common/texts.h"

namespace tickwise {

namespace {

std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

// The message text, the quoted path, then the system's text for the errno value.
std::string WithReason(std::string_view what, const std::string& path, int error) {
  return std::string(what) + Quoted(path) + ": " + std::strerror(error);
}

}  // namespace

FileHandle::~FileHandle() {
  if (file_) std::fclose(file_);
}

FileHandle::FileHandle(FileHandle&& other) noexcept : file_(std::exchange(other.file_, nullptr)) {}

// Self-assignment does nothing; otherwise this handle's file is closed before the other's is
// taken.
FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (file_) std::fclose(file_);
    file_ = std::exchange(other.file_, nullptr);
  }
  return *this;
}

bool FileHandle::Close() {
  if (!file_) return true;
  // The pointer is cleared before fclose, so the destructor never closes it again, even after a
  // failed close.
  return std::fclose(std::exchange(file_, nullptr)) == 0;
}

std::optional<OpenedRegularFile> TryOpenRegularFileForReading(const std::string& path,
                                                              std::string* why) {
  // Every refusal passes through here, storing the message only when the caller gave `why`.
  auto refuse = [&](std::string message) -> std::optional<OpenedRegularFile> {
    if (why) *why = std::move(message);
    return std::nullopt;
  };
  // O_NONBLOCK: opening a FIFO for reading would wait for a writer. The flag is cleared again
  // once the file is known to be a regular one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    // A missing file or a path through a non-folder gets the plain not-found message; other errors
    // add the system reason.
    if (error == ENOENT || error == ENOTDIR)
      return refuse(std::string(texts::kFileNotFound) + Quoted(path));
    return refuse(WithReason(texts::kCannotOpen, path, error));
  }
  struct stat st {};
  // The type is checked on the opened descriptor, not on the path, so it describes the file
  // actually opened.
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    return refuse(WithReason(texts::kReadError, path, error));
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return refuse(Quoted(path) + std::string(texts::kIsAFolder));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuse(Quoted(path) + std::string(texts::kNotARegularFile));
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "rb");
  // A failed fdopen leaves the descriptor unowned, so it is closed here.
  if (!file) {
    const int error = errno;
    ::close(fd);
    return refuse(WithReason(texts::kCannotOpen, path, error));
  }
  OpenedRegularFile opened;
  opened.file = FileHandle(file);
  opened.size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  return opened;
}

OpenedRegularFile OpenRegularFileForReading(const std::string& path) {
  std::string why;
  auto opened = TryOpenRegularFileForReading(path, &why);
  if (!opened) throw EInOutError(why);
  return std::move(*opened);
}

std::string ReadRegularFile(const std::string& path, std::size_t max_bytes) {
  OpenedRegularFile opened = OpenRegularFileForReading(path);
  auto too_large = [&] {
    return EInOutError(Quoted(path) + std::string(texts::kFileTooLarge) +
                       std::to_string(max_bytes) + std::string(texts::kBytesEnd));
  };
  if (opened.size > max_bytes) throw too_large();
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(opened.size));
  char block[8192];
  // The file may grow while it is read: the limit holds for what is read, not only for the size
  // it had when it was opened.
  while (true) {
    const std::size_t got = std::fread(block, 1, sizeof block, opened.file.get());
    if (got == 0) break;
    // bytes.size() never exceeds max_bytes, so the subtraction cannot wrap: with max_bytes 10000,
    // the second 8192-byte block exceeds the 1808 left and throws.
    if (got > max_bytes - bytes.size()) throw too_large();
    bytes.append(block, got);
  }
  // fread returns 0 both at end of file and on error; ferror tells them apart.
  if (std::ferror(opened.file.get()))
    throw EInOutError(std::string(texts::kReadError) + Quoted(path));
  return bytes;
}

FileHandle CreateFileForWriting(const std::string& path) {
  // O_NONBLOCK: a FIFO in the file's place would otherwise wait for a reader.
  const int fd =
      ::open(path.c_str(),
             O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  // O_NOFOLLOW makes a symbolic link in the last component fail with ELOOP; a FIFO without a
  // reader fails with ENXIO under O_NONBLOCK.
  if (fd < 0) {
    const int error = errno;
    if (error == ELOOP) throw EInOutError(Quoted(path) + std::string(texts::kIsASymbolicLink));
    if (error == ENXIO) throw EInOutError(Quoted(path) + std::string(texts::kNotARegularFile));
    throw EInOutError(WithReason(texts::kCannotCreate, path, error));
  }
  struct stat st {};
  // A device or other non-regular file that opened anyway is refused here.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw EInOutError(Quoted(path) + std::string(texts::kNotARegularFile));
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    const int error = errno;
    ::close(fd);
    throw EInOutError(WithReason(texts::kCannotCreate, path, error));
  }
  return FileHandle(file);
}

}  // namespace tickwise
