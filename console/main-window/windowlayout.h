// What the console remembers for its user between starts: the main window's
// place and size, the tree's share of the width beside the list, and the
// object list's column widths and order for each set of columns. It lives
// under the user's own key (kLayoutKey, under HKEY_CURRENT_USER); a value
// that is missing or cannot be read is taken as not remembered, and a failed
// write leaves the next start at its defaults.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace windowlayout {

inline const QString kLayoutKey = QStringLiteral("Software\\BrightmoorSoft\\Corvana\\Window Layout");

// A list's columns as the user left them: each column's width in pixels, by
// column, and the column shown at each place from the left.
struct Columns {
  QList<int> widths;
  QList<int> order;
  bool operator==(const Columns&) const = default;
};

// The text a set of columns is stored as ("156,196,318;0,2,1") and back;
// nothing for a text that does not describe that many columns.
QString columnsText(const Columns& columns);
std::optional<Columns> parseColumns(const QString& text, int count);

// What was remembered, read once when the window loads and written back
// when it closes.
class Memory {
public:
  Memory();  // reads the user's key

  QString windowGeometry;   // QWidget::saveGeometry, Base64
  double treeShare = 1.0 / 3;   // the tree's part of the width in view 256

  // The columns remembered for the set named by its keys.
  std::optional<Columns> columns(const QStringList& keys) const;
  void rememberColumns(const QStringList& keys, const Columns& columns);

  // Writes everything back; false when the user's key cannot be written.
  bool save() const;

private:
  QHash<QString, QString> columns_;  // value name -> stored text
};

}  // namespace windowlayout
