#include "platform/ui/filefilter.h"

namespace platform::ui::detail {

QStringList nameFilters(const QString& classicFilter) {
  const QStringList parts = classicFilter.split(QLatin1Char('|'));
  QStringList filters;
  // Pairs of a description and its patterns; a last description without
  // patterns is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& p : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
      if (!p.trimmed().isEmpty()) patterns << p.trimmed();
    if (patterns.isEmpty()) continue;
    const QString description = parts.at(i).trimmed();
    // Qt takes the patterns from the last parenthesised group.
    filters << (description.isEmpty() ? QString() : description + QLatin1Char(' ')) + QLatin1Char('(') +
                   patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filters;
}

}  // namespace platform::ui::detail
