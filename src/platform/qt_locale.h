// The user's short-date pattern and decimal separator from the system locale.
#pragma once

#include <QLocale>

#include "core/common/locale_format.h"

namespace tickwise::platform {

LocaleFormat LocaleFormatFrom(const QLocale& locale);
inline LocaleFormat SystemLocaleFormat() {
  return LocaleFormatFrom(QLocale::system());
}

}  // namespace tickwise::platform
