// Placeholder until the editor lands.
#include "gui/settings_editor_dialog.h"

namespace tickwise {

void RunSettingsEditor(QWidget*, AppState&, IMessageSink&, const std::string&) {}

}  // namespace tickwise
