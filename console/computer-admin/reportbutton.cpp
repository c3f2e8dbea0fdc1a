#include "computer-admin/reportbutton.h"

#include "startup-settings/formbuilder.h"
#include "startup-settings/reportpreset.h"

#include <QIcon>
#include <QPushButton>

QPushButton* reportButton(QWidget* parent, qint32 category) {
  const QString tip = QStringLiteral("Report on/Export This Object");
  QPushButton* cmdPrint = form::button(parent, QStringLiteral("cmdPrint"), QString());
  cmdPrint->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
  cmdPrint->setToolTip(tip);
  cmdPrint->setAccessibleName(tip);
  QObject::connect(cmdPrint, &QPushButton::clicked, cmdPrint, [category] { modMain::OpenReporterPreset(QString(), category); });
  return cmdPrint;
}
