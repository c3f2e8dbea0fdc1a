/*
 * Keeps the window layout as registry text values under one key. The constructor reads them into
 * memory, changes are made there, and save() writes them back, so nothing reaches the registry in
 * between. Column sets are held as raw text and checked when columns() asks for them, because only
 * then is the expected column count known.
 */
#include "console/main-window/windowlayout.h"

#include "platform/registry/regtools.h"

#include <algorithm>

namespace reg = platform::registry;

namespace windowlayout {

namespace {

const QString kGeometryValue = QStringLiteral("Main Window");
const QString kTreeShareValue = QStringLiteral("Tree Share");
const QString kColumnsPrefix = QStringLiteral("Columns: ");

// Keys A and B give "Columns: A|B"; the same keys in another order name a different set.
QString columnsValueName(const QStringList& keys) { return kColumnsPrefix + keys.join(QLatin1Char('|')); }

// Empty parts are skipped, so an empty text gives an empty list rather than a failure; a negative
// or non-numeric part fails the whole text.
std::optional<QList<int>> numbers(const QString& text) {
  QList<int> out;
  for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int n = part.toInt(&ok);
    if (!ok || n < 0) return std::nullopt;
    out << n;
  }
  return out;
}

QString joined(const QList<int>& values) {
  QStringList parts;
  for (int v : values) parts << QString::number(v);
  return parts.join(QLatin1Char(','));
}

}  // namespace

QString columnsText(const Columns& columns) { return joined(columns.widths) + QLatin1Char(';') + joined(columns.order); }

std::optional<Columns> parseColumns(const QString& text, int count) {
  const QStringList halves = text.split(QLatin1Char(';'));
  if (halves.size() != 2) return std::nullopt;
  const std::optional<QList<int>> widths = numbers(halves[0]);
  const std::optional<QList<int>> order = numbers(halves[1]);
  if (!widths || !order || widths->size() != count || order->size() != count) return std::nullopt;
  // The order names every column once.
  QList<int> sorted = *order;
  // Once sorted, a full order equals its own indexes: 0,2,1 becomes 0,1,2 and passes, while 0,2,2
  // fails at index 1.
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < count; ++i)
    if (sorted[i] != i) return std::nullopt;
  return Columns{*widths, *order};
}

Memory::Memory() {
  reg::readString(reg::HKEY_CURRENT_USER, kLayoutKey, kGeometryValue, windowGeometry);
  QString share;
  if (reg::readString(reg::HKEY_CURRENT_USER, kLayoutKey, kTreeShareValue, share) == platform::ERROR_SUCCESS) {
    bool ok = false;
    const double value = share.toDouble(&ok);
    // A share near 0 or 1 would leave the tree or the list almost no width, so such a value is
    // ignored and the default of a third stays.
    if (ok && value > 0.05 && value < 0.95) treeShare = value;
  }
  QStringList names;
  reg::enumValueNames(reg::HKEY_CURRENT_USER, kLayoutKey, names);
  for (const QString& name : names) {
    if (!name.startsWith(kColumnsPrefix)) continue;
    QString text;
    if (reg::readString(reg::HKEY_CURRENT_USER, kLayoutKey, name, text) == platform::ERROR_SUCCESS) columns_.insert(name, text);
  }
}

std::optional<Columns> Memory::columns(const QStringList& keys) const {
  const auto it = columns_.constFind(columnsValueName(keys));
  return it == columns_.cend() ? std::nullopt : parseColumns(*it, int(keys.size()));
}

void Memory::rememberColumns(const QStringList& keys, const Columns& columns) {
  columns_.insert(columnsValueName(keys), columnsText(columns));
}

// A failed write does not stop the later ones, since &= still evaluates its right side; one
// failure is enough to make the result false.
bool Memory::save() const {
  bool ok = true;
  if (!windowGeometry.isEmpty())
    ok &= reg::writeString(reg::HKEY_CURRENT_USER, kLayoutKey, kGeometryValue, windowGeometry) == platform::ERROR_SUCCESS;
  ok &= reg::writeString(reg::HKEY_CURRENT_USER, kLayoutKey, kTreeShareValue, QString::number(treeShare, 'f', 4)) == platform::ERROR_SUCCESS;
  for (auto it = columns_.cbegin(); it != columns_.cend(); ++it)
    ok &= reg::writeString(reg::HKEY_CURRENT_USER, kLayoutKey, it.key(), it.value()) == platform::ERROR_SUCCESS;
  return ok;
}

}  // namespace windowlayout
