/*
 * Turns a QLocale into the core's format record, taking the short date pattern as it stands.
 */
#include "platform/qt_locale.h"

namespace tickwise::platform {

LocaleFormat LocaleFormatFrom(const QLocale& locale) {
  LocaleFormat f;
  f.ShortDatePattern = locale.dateFormat(QLocale::ShortFormat).toStdString();
  const QString dec = locale.decimalPoint();
  // A separator longer than one character, or one outside ASCII, falls back to '.'.
  f.DecimalSeparator =
      dec.size() == 1 && dec[0].unicode() < 128 ? static_cast<char>(dec[0].unicode()) : '.';
  return f;
}

}  // namespace tickwise::platform
