// tickwise: the desktop program. Checks for a running copy, makes the application state and the
// main window, charts the price files named on the command line and runs until the main window
// closes.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "core/common/errors.h"
#include "core/common/program_dir.h"
#include "core/common/texts.h"
#include "core/shell/app_state.h"
#include "core/shell/main_state.h"
#include "gui/button_glyphs.h"
#include "gui/main_window.h"
#include "gui/shell_commands.h"
#include "platform/memory_reuse.h"
#include "platform/qt_message_sink.h"
#include "platform/qt_settings_store.h"
#include "platform/single_instance.h"

int main(int argc, char** argv) {
  using namespace tickwise;
  // --help and --version need no display.
  const CommandLineRequest early =
      ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (early.help) {
    std::fputs(std::string(texts::kCommandLineHelp).c_str(), stdout);
    return 0;
  }
  if (early.version) {
    std::printf("%s\n", std::string(texts::kVersionLine).c_str());
    return 0;
  }

  platform::KeepImageBuffersForReuse();
  QApplication qt_app(argc, argv);  // takes the options of the windowing system
  QApplication::setApplicationName(QStringLiteral("Tickwise"));
  QApplication::setDesktopFileName(QStringLiteral("tickwise"));
  QApplication::setWindowIcon(gui::ProgramIcon());
  std::vector<std::string> args;
  for (const QString& arg : QApplication::arguments().mid(1)) args.push_back(arg.toStdString());
  const CommandLineRequest request = ParseCommandLine(args);
  if (!request.unknown_option.empty()) {
    std::fprintf(stderr, "%s%s\n", std::string(texts::kUnknownOption).c_str(),
                 request.unknown_option.c_str());
    return 2;
  }

  platform::QtMessageSink messages;
  const platform::SingleInstanceLock instance;
  if (instance.AnotherCopyRunning()) messages.ShowMessage(texts::kAlreadyRunning);

  std::unique_ptr<AppState> app_state;
  try {
    app_state = std::make_unique<AppState>(DefaultProgramDir(), messages);
  } catch (const EInOutError& error) {
    messages.ShowMessage(error.what());
    return 1;
  }
  platform::QtSettingsStore store;
  gui::MainWindow main_window(*app_state, store, messages);
  gui::ShellCommands shell_commands(main_window);
  shell_commands.Install();  // tickwise FILE.grp loads the group as if chosen in its dialog
  main_window.show();
  QTimer::singleShot(0, &main_window, [&] { main_window.OpenCommandLine(request); });
  return qt_app.exec();
}
