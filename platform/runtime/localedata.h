// The regional settings behind locale.h, as pictures and names. Private.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace platform::runtime::detail {

struct LocaleData {
  QString name;          // "en-US"
  QString shortDate;     // picture: d dd M MM yy yyyy, literals
  QString longTime;      // picture: h hh H HH m mm s ss tt
  QString am, pm;
  QChar decimal, group;
  QStringList days, shortDays;       // Monday first
  QStringList months, shortMonths;   // January first
};

// The data of the current setting.
std::shared_ptr<const LocaleData> currentLocale();
void selectLocale(const QString& name);

}  // namespace platform::runtime::detail
