// A menu item's caption as the menus are designed: "-" makes the item a
// separator line, any other caption an item of that text.
#pragma once

#include <QAction>
#include <QString>

inline void setMenuCaption(QAction& item, const QString& caption) {
  const bool separator = caption == QLatin1String("-");
  item.setSeparator(separator);
  item.setText(separator ? QString() : caption);
}
