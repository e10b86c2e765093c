#include "platform/single_instance.h"

#include <QDir>

namespace tickwise::platform {

SingleInstanceLock::SingleInstanceLock(const QString& folder) {
  QString dir = folder;
  if (dir.isEmpty()) dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (dir.isEmpty() || !QDir(dir).exists()) dir = QDir::tempPath();
  lock_ = std::make_unique<QLockFile>(dir + QStringLiteral("/Tickwise5.lock"));
  // A lock left by a copy that ended abnormally is taken over (QLockFile checks its process).
  if (!lock_->tryLock(0)) another_running_ = lock_->error() == QLockFile::LockFailedError;
}

}  // namespace tickwise::platform
