/*
 * Independent helpers for texts, tree paths, error numbers and the busy pointer; none keeps state.
 */
#include "console/core/texthelpers.h"

#include <QCoreApplication>
#include <QTreeWidgetItem>
#include <QWidget>

namespace modMain {

QString StripParenSuffix(const QString& text) {
  const qsizetype open = text.indexOf(QLatin1Char('('));
  if (open < 0) return text;
  QString before = text.left(open);
  // At most one blank is dropped.
  if (before.endsWith(QLatin1Char(' '))) before.chop(1);
  return before;
}

QString GetNodeFullPath(const QTreeWidgetItem* node) {
  if (!node) return QString();
  if (!node->parent()) return node->text(0);
  return GetNodeFullPath(node->parent()) + QLatin1Char('\\') + node->text(0);
}

// Adding 0x7FFC0000 equals subtracting 0x80040000 modulo 2^32; unsigned arithmetic wraps where a
// signed sum could overflow.
qint32 ObjectErrorOffset(qint32 number) { return qint32(quint32(number) + 0x7FFC0000u); }

bool HasReservedNameChars(const QString& name) {
  return name.contains(QLatin1Char('/')) || name.contains(QLatin1Char(',')) || name.contains(QLatin1Char('?'));
}

QString ExePathFromCommandLine(const QString& line) {
  const qsizetype lastSlash = line.lastIndexOf(QLatin1Char('\\'));
  // With C:\My Tools\app.exe /q the search starts at the second backslash, so the blank in the
  // folder name is passed over.
  const qsizetype blank = line.indexOf(QLatin1Char(' '), lastSlash < 0 ? 0 : lastSlash);
  return blank < 0 ? line : line.left(blank);
}

void SetFormHourglass(QWidget& window, bool busy) {
  if (busy)
    window.setCursor(Qt::WaitCursor);
  else
    window.unsetCursor();
  // Shows the pointer before the caller's work blocks the event loop. Other waiting events, clicks
  // included, run here too, so callers must allow for re-entry.
  QCoreApplication::processEvents();
}

}  // namespace modMain
