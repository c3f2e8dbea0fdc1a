// The regional settings behind locale.h, as pictures and names. Private.
#pragma once

#include "platform/private.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace platform::runtime::detail {

struct CORVANA_PLATFORM_INTERNAL_EXPORT LocaleData {
  QString name;          // "en-US"
  QString shortDate;     // picture: d dd M MM yy yyyy, literals
  QString longTime;      // picture: h hh H HH m mm s ss tt
  QString am, pm;
  QChar decimal, group;
  QStringList days, shortDays;       // Monday first
  QStringList months, shortMonths;   // January first
};

// The data of the current setting.
CORVANA_PLATFORM_INTERNAL_EXPORT std::shared_ptr<const LocaleData> currentLocale();
CORVANA_PLATFORM_INTERNAL_EXPORT void selectLocale(const QString& name);

}  // namespace platform::runtime::detail
