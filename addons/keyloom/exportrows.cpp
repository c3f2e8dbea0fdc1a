#include "addons/keyloom/exportrows.h"

#include "addons/keyloom/frmkeyloom.h"

#include <QLabel>
#include <QProgressBar>

namespace com = platform::com;

namespace keyloom {

namespace {

constexpr qint32 kGetSIDFromName = 29;

QVariantList childrenOf(const com::Object& container) { return container.call("NewEnum").toList(); }

}  // namespace

SourceChildren ShowExportProgress(frmKeyloom& window, const SourceAccounts& source) {
  SourceChildren children{childrenOf(source.Users), childrenOf(source.Groups)};
  window.prgExport->setMinimum(0);
  window.prgExport->setMaximum(qint32(children.Users.size() + children.Groups.size()));
  window.prgExport->setValue(0);
  window.prgExport->setVisible(true);
  return children;
}

void WriteExportRows(frmKeyloom& window, const QString& sourceServer, const SourceChildren& children, const RowWriter& write) {
  QVariantList args{sourceServer, QString(), QString(), QString()};
  for (const QVariantList* list : {&children.Users, &children.Groups}) {
    for (const QVariant& child : *list) {
      const QString name = child.value<com::Object>().get("Name").toString();
      args[1] = name;
      args[2] = QString();
      args[3] = QString();
      window.NetX().call(kGetSIDFromName, args);   // its answer is in the two texts, left empty when not found
      write(args.at(2).toString() + u'\\' + name, args.at(3).toString());
      window.prgExport->setValue(window.prgExport->value() + 1);
    }
  }
}

void EndExportDisplay(frmKeyloom& window) {
  window.prgExport->setVisible(false);
  window.SetStatus(QString());
}

}  // namespace keyloom
