/*
 * Keeps settings as strings in an INI file through QSettings, each value under the key group/name.
 * Writes stay in QSettings until Flush syncs them and reports the file's status. Read hands back
 * the stored value's string form, or nothing when the key is absent.
 */
#include "platform/qt_settings_store.h"

#include <QDir>
#include <QStandardPaths>

namespace tickwise::platform {
namespace {

// Both parts are read as UTF-8. A slash inside either one adds another level to the QSettings key.
QString KeyOf(std::string_view group, std::string_view name) {
  return QString::fromUtf8(group.data(), static_cast<qsizetype>(group.size())) + QLatin1Char('/') +
         QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

QString SettingsFilePath() {
  // A non-empty XDG_CONFIG_HOME wins. Otherwise Qt's generic config location is used, and the
  // program's folder and file name are appended either way.
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (config.isEmpty())
    config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return config + QStringLiteral("/Tickwise/Tickwise58.conf");
}

QtSettingsStore::QtSettingsStore(const QString& path) : settings_(path, QSettings::IniFormat) {}

std::optional<std::string> QtSettingsStore::Read(std::string_view group,
                                                 std::string_view name) const {
  const QVariant value = settings_.value(KeyOf(group, name));
  // Only a missing key gives nullopt; any stored value comes back in its string form.
  if (!value.isValid()) return std::nullopt;
  return value.toString().toStdString();
}

void QtSettingsStore::Write(std::string_view group, std::string_view name,
                            const std::string& value) {
  settings_.setValue(KeyOf(group, name), QString::fromStdString(value));
}

bool QtSettingsStore::Flush() {
  settings_.sync();
  // sync writes pending changes and rereads the file; status then tells whether that failed.
  return settings_.status() == QSettings::NoError;
}

}  // namespace tickwise::platform
