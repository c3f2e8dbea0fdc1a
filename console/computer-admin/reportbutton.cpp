/*
 * Builds a picture button whose click opens the report window preset to one category.
 */
#include "console/computer-admin/reportbutton.h"

#include "console/core/formbuilder.h"
#include "console/main-window/objectwindows.h"

#include <QIcon>
#include <QPushButton>

QPushButton* reportButton(QWidget* parent, qint32 category) {
  const QString tip = QStringLiteral("Report on/Export This Object");
  QPushButton* cmdPrint = form::button(parent, QStringLiteral("cmdPrint"), QString());
  cmdPrint->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
  cmdPrint->setToolTip(tip);
  cmdPrint->setAccessibleName(tip);
  // The category is captured by value because the click comes long after this function has
  // returned.
  QObject::connect(cmdPrint, &QPushButton::clicked, cmdPrint, [category] { objectwindows::openReporterPreset(QString(), category); });
  return cmdPrint;
}
