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

void ShowExportProgress(frmKeyloom& window, const SourceAccounts& source) {
  window.prgExport->setMinimum(0);
  const qint32 total = qint32(childrenOf(source.Users).size() + childrenOf(source.Groups).size());
  window.prgExport->setMaximum(total);
  window.prgExport->setValue(0);
  window.prgExport->setVisible(true);
}

void WriteExportRows(frmKeyloom& window, const QString& sourceServer, const SourceAccounts& source, const RowWriter& write) {
  QVariantList args{sourceServer, QString(), QString(), QString()};
  for (const com::Object* container : {&source.Users, &source.Groups}) {
    for (const QVariant& child : childrenOf(*container)) {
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
