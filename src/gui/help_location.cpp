/*
 * Finds the help folder by trying three candidates in turn (the environment variable, the
 * installed share folder, then a compile-time source folder) and taking the first that holds
 * index.html.
 */
#include "gui/help_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tickwise::gui {
namespace {

bool HasIndex(const QString& dir) {
  // The empty check comes first: an unset variable would otherwise test "/index.html" at the
  // filesystem root.
  return !dir.isEmpty() && QFileInfo::exists(dir + QStringLiteral("/index.html"));
}

}  // namespace

QString HelpFolder() {
  const QString from_env = qEnvironmentVariable("TICKWISE_HELP_DIR");
  if (HasIndex(from_env)) return from_env;
  const QString installed =
      QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tickwise/help"))
          .absolutePath();
  if (HasIndex(installed)) return installed;
#ifdef TICKWISE_SOURCE_HELP_DIR
  if (HasIndex(QStringLiteral(TICKWISE_SOURCE_HELP_DIR)))
    return QStringLiteral(TICKWISE_SOURCE_HELP_DIR);
#endif
  return {};
}

}  // namespace tickwise::gui
