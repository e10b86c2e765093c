// The data pick dialog "Pick symbol or file to chart".
#pragma once

#include <optional>

#include "core/common/message_sink.h"
#include "core/settings/param_rec.h"
#include "core/shell/data_pick.h"

class QWidget;

namespace tickwise {

class ITc2005Server;

// Runs the dialog modally. `favorites` is the program-wide FavoritesList, loaded from and saved
// to the symbol-list file of each source type by the dialog. Returns the choices after OK,
// nothing when the user cancelled or the dialog could not start (its message already shown).
std::optional<DataPickResult> RunDataPickDialog(QWidget* parent, const DataPickStart& start,
                                                TParamRecList& favorites, IMessageSink& messages,
                                                ITc2005Server* server);

}  // namespace tickwise
