// The report run: on the progress window's timer event the objects are bound
// and ordered into their type collections, the writer that ReportFormat
// names writes the report, and the engine's process ends.
#include "reporter/reporter.h"

#include "reporter/modmain/computerpath.h"
#include "reporter/modmain/propertyread.h"
#include "reporter/modmain/shared.h"
#include "reporter/ordering.h"
#include "reporter/progress/frmmain.h"

#include "platform/adsi/adsi.h"
#include "platform/com/error.h"
#include "platform/ui/ui.h"
#include "platform/world/readbatch.h"

#include <QCoreApplication>

#include <optional>
#include <vector>

namespace reporter {

namespace {

// The directory property behind an ordering name: contacts are ordered by
// their display name, published shares by their directory name and printers
// by their printer name, as the reports show them.
QString directoryProperty(const QString& orderingName) {
  if (orderingName == QLatin1String("DISPLAY NAME")) return QStringLiteral("displayName");
  if (orderingName == QLatin1String("ACTIVE DIRECTORY NAME")) return QStringLiteral("cn");
  if (orderingName == QLatin1String("PRINTER NAME")) return QStringLiteral("printerName");
  return orderingName;
}

// The key that orders an object among those of its type.
std::optional<QString> sortKey(const platform::com::Object& object, qint32 domainMode, qint32 objectType) {
  try {
    const QVariant value =
        domainMode == dmWin2K_Mixed || domainMode == dmWin2K_Native
            ? modMain::getPropertyAndRelease(object, directoryProperty(Reporter::ObjectDefaultSortProperty(objectType)))
            : object.get(QStringLiteral("Name"));
    if (value.typeId() == QMetaType::QVariantList) return std::nullopt;
    return value.toString().toUpper();
  } catch (const platform::com::Error&) {
    return std::nullopt;
  }
}

}  // namespace

QString Reporter::ObjectDefaultSortProperty(qint32 ObjectType) {
  switch (ObjectType) {
    case rotMachineUser:
    case rotDomainUser:
    case rotComputer:
    case rotMachineLocalGroup:
    case rotDomainLocalGroup:
    case rotDomainGlobalGroup:
    case rotDomainUniversalGroup: return QStringLiteral("NAME");
    case rotContact: return QStringLiteral("DISPLAY NAME");
    case rotFileShare: return QStringLiteral("ACTIVE DIRECTORY NAME");
    case rotPrinter: return QStringLiteral("PRINTER NAME");
    default:
      throw platform::com::Error::with(kErrUndefinedObjectType,
                                       QStringLiteral("The ObjectType argument has a value of %1 which is not defined in REPORTABLE_OBJECT_TYPE").arg(ObjectType),
                                       QStringLiteral("CorvanaReporter.Reporter::ObjectDefaultSortProperty()"));
  }
}

void Reporter::BindReportableObjects() {
  const ReportSettings& settings = engine_.settings;
  const bool directoryMode = settings.DomainMode == dmWin2K_Mixed || settings.DomainMode == dmWin2K_Native;
  std::vector<OrderedList<platform::com::Object>> lists(kObjectTypes, OrderedList<platform::com::Object>(settings.SortDirection));
  for (qint32 i = 1; i <= engine_.objects.Count(); ++i) {
    const ReportableObject& entry = engine_.objects.at(i);
    if (entry.ObjectType < 1 || entry.ObjectType > kObjectTypes) continue;
    QString path = entry.DirectoryPath;
    if (entry.ObjectType == rotComputer && directoryMode && path.contains(QLatin1String("WinNT://"), Qt::CaseInsensitive))
      path = modMain::GetComputerLDAPPath(entry);
    platform::com::Object object;
    std::optional<QString> key;
    {
      // The binding and the ordering key are read as one.
      const platform::world::ReadBatch batch;
      if (platform::adsi::TryGetObject(path, object) != platform::S_OK || object.isNull()) continue;
      key = sortKey(object, settings.DomainMode, entry.ObjectType);
    }
    lists[size_t(entry.ObjectType - 1)].add(std::move(object), std::move(key));
  }
  for (qint32 type = 1; type <= kObjectTypes; ++type) TypeCollections_->item(type) = lists[size_t(type - 1)].take();
}

void Reporter::RunReport() {
  if (engine_.verbose()) {
    frmMain& window = engine_.progressWindow();
    if (modMain::IsLocalVista()) window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window.ShowStatus(QStringLiteral("Binding to directory objects ... Please wait."));
    window.setCursor(Qt::WaitCursor);
    platform::ui::show(window);
    window.raise();
    window.repaint();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  BindReportableObjects();
  try {
    if (std::unique_ptr<_IReporter> writer = newWriter(engine_, reportFormat_)) {
      writer->setReportObjects(TypeCollections_);
      writer->Report();
    }
  } catch (const platform::com::Error& e) {
    // A writer that cannot be made or fails outside its own handling: the
    // report is over without a file.
    if (engine_.verbose()) engine_.MsgBox(e.description, platform::ui::vbExclamation);
  }
  if (engine_.endProcess) engine_.endProcess();
}

}  // namespace reporter
