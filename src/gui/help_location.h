// Where the help pages are: $TICKWISE_HELP_DIR when set, else the installed folder
// share/tickwise/help beside the program's bin folder, else the help of the source tree the
// program was built from.
#pragma once

#include <QString>

namespace tickwise::gui {

// The folder holding index.html, or an empty string when none is found.
QString HelpFolder();

}  // namespace tickwise::gui
