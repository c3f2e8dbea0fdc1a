#include "addons/keyloom/exportrows.h"

#include "addons/keyloom/frmkeyloom.h"
#include "platform/world/readbatch.h"

#include <QLabel>
#include <QProgressBar>

#include <optional>

namespace com = platform::com;

namespace keyloom {

namespace {

constexpr qint32 kGetSIDFromName = 29;
// The lookups of this many rows read the world as one state of it, with one
// round of file locking instead of one per lookup; a run is short enough for
// other programs' changes to be seen soon after.
constexpr int kLookupsPerReadBatch = 1000;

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
  std::optional<platform::world::ReadBatch> batch;
  qint64 rows = 0;
  for (const QVariantList* list : {&children.Users, &children.Groups}) {
    for (const QVariant& child : *list) {
      if (rows++ % kLookupsPerReadBatch == 0) batch.emplace();   // the last batch ends first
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
