/*
 * Tests a text label by label and refuses it at the first label or character that breaks the
 * rules.
 */
#include "console/main-window/hostname.h"

#include <QStringList>

namespace hostname {

bool isHostName(const QString& text) {
  if (text.isEmpty() || text.size() > 255) return false;
  // split keeps empty parts, so "a..b" and "a." are refused.
  for (const QString& label : text.split(QLatin1Char('.'))) {
    if (label.isEmpty() || label.size() > 63) return false;
    for (const QChar c : label)
      if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('_')) return false;
  }
  return true;
}

}  // namespace hostname
