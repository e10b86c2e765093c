// The settings editor "Chart and indicator settings editor".
#pragma once

#include <string>

#include "core/common/message_sink.h"

class QWidget;

namespace tickwise {

class AppState;

// Runs the editor modally. `chart_title` is the Title of the selected chart, empty when there is
// none (the editor then starts with "Defaults").
void RunSettingsEditor(QWidget* parent, AppState& app, IMessageSink& messages,
                       const std::string& chart_title);

}  // namespace tickwise
