// The values kept between runs in an INI file: $XDG_CONFIG_HOME/Tickwise/Tickwise58.conf
// (default ~/.config/Tickwise/Tickwise58.conf), groups "WinDims" and "Dirs".
#pragma once

#include <QSettings>
#include <QString>

#include "core/shell/registry_values.h"

namespace tickwise::platform {

// The file of the kept values for the current user.
QString SettingsFilePath();

class QtSettingsStore final : public ISettingsStore {
 public:
  explicit QtSettingsStore(const QString& path = SettingsFilePath());
  std::optional<std::string> Read(std::string_view group, std::string_view name) const override;
  void Write(std::string_view group, std::string_view name, const std::string& value) override;
  // Writes what was changed to the file; false when it could not be written.
  bool Flush() override;
  std::string Where() const override { return settings_.fileName().toStdString(); }

 private:
  mutable QSettings settings_;
};

}  // namespace tickwise::platform
