// The single-instance reminder: a lock file "Tickwise5.lock" in $XDG_RUNTIME_DIR (else the
// temporary folder), held while the program runs. A second copy only learns that the first runs.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace tickwise::platform {

class SingleInstanceLock {
 public:
  explicit SingleInstanceLock(const QString& folder = {});
  // True when another running copy holds the lock (this copy then holds nothing).
  bool AnotherCopyRunning() const { return another_running_; }

 private:
  std::unique_ptr<QLockFile> lock_;
  bool another_running_ = false;
};

}  // namespace tickwise::platform
