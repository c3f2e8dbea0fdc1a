#include "console/core/texthelpers.h"

#include <QCoreApplication>
#include <QTreeWidgetItem>
#include <QWidget>

#include <algorithm>

namespace modMain {

QString StripParenSuffix(const QString& text) {
  const qsizetype open = text.indexOf(QLatin1Char('('));
  if (open < 0) return text;
  QString before = text.left(open);
  if (before.endsWith(QLatin1Char(' '))) before.chop(1);
  return before;
}

QString GetNodeFullPath(const QTreeWidgetItem* node) {
  if (!node) return QString();
  if (!node->parent()) return node->text(0);
  return GetNodeFullPath(node->parent()) + QLatin1Char('\\') + node->text(0);
}

qint32 ObjectErrorOffset(qint32 number) { return qint32(quint32(number) + 0x7FFC0000u); }

bool HasReservedNameChars(const QString& name) {
  return name.contains(QLatin1Char('/')) || name.contains(QLatin1Char(',')) || name.contains(QLatin1Char('?'));
}

QString ExePathFromCommandLine(const QString& line) {
  const qsizetype lastSlash = line.lastIndexOf(QLatin1Char('\\'));
  const qsizetype blank = line.indexOf(QLatin1Char(' '), lastSlash < 0 ? 0 : lastSlash);
  return blank < 0 ? line : line.left(blank);
}

void SetFormHourglass(QWidget& window, bool busy) {
  if (busy)
    window.setCursor(Qt::WaitCursor);
  else
    window.unsetCursor();
  QCoreApplication::processEvents();
}

}  // namespace modMain

namespace texthelpers {

namespace {

constexpr bool isAscii(char16_t c) { return c < 0x80; }
constexpr char16_t asciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c; }

}  // namespace

QString upper(const QString& text) {
  const char16_t* const from = reinterpret_cast<const char16_t*>(text.constData());
  const qsizetype size = text.size();
  qsizetype first = 0;   // the first lower-case letter
  for (; first < size; ++first) {
    const char16_t c = from[first];
    if (!isAscii(c)) return text.toUpper();
    if (c >= u'a' && c <= u'z') break;
  }
  if (first == size) return text;
  QString out(size, Qt::Uninitialized);
  char16_t* const to = reinterpret_cast<char16_t*>(out.data());
  std::copy(from, from + first, to);
  for (qsizetype i = first; i < size; ++i) {
    const char16_t c = from[i];
    if (!isAscii(c)) return text.toUpper();
    to[i] = asciiUpper(c);
  }
  return out;
}

bool sameUpper(QStringView a, QStringView b) {
  const qsizetype common = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < common; ++i) {
    const char16_t x = a[i].unicode(), y = b[i].unicode();
    if (!isAscii(x) || !isAscii(y)) return a.toString().toUpper() == b.toString().toUpper();
    if (asciiUpper(x) != asciiUpper(y)) return false;
  }
  // The shorter text is ASCII to its end, so the longer one's rest is left over.
  return a.size() == b.size();
}

}  // namespace texthelpers
