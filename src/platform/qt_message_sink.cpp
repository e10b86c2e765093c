/*
 * Shows core messages in an information box titled Tickwise and beeps through Qt.
 */
#include "platform/qt_message_sink.h"

#include <QApplication>
#include <QMessageBox>

namespace tickwise::platform {

QString ToDisplayText(std::string_view text) {
  QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // Both two-character pairs are replaced before any lone "\r", so "\r\n" becomes one break, not
  // two.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

void QtMessageSink::ShowMessage(std::string_view text) {
  // With no active window, the box has no parent.
  QMessageBox::information(QApplication::activeWindow(), QStringLiteral("Tickwise"),
                           ToDisplayText(text), QMessageBox::Ok);
}

void QtMessageSink::Beep() {
  QApplication::beep();
}

}  // namespace tickwise::platform
