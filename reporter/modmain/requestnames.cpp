/*
 * Prepares the engine's shared state for a reporter and puts the request's numeric codes into
 * words. The engine is reached through engine(), so the domain mode name follows the settings in
 * force at the time of the call. The list and the total walk the type collections from 1 to
 * Count(), and the same number serves as collection index and object type, so the two numberings
 * must stay in step.
 */
#include "reporter/modmain/requestnames.h"

#include "reporter/engine.h"

#include "netcontrol/registration.h"
#include "platform/com/automation.h"

namespace reporter::modMain {

void InitReporterGlobals() {
  Engine& e = engine();
  try {
    // Only a com::Error is absorbed; execution then goes on below, so the object list is emptied
    // whether or not the control could be made.
    e.NetX = platform::com::CreateObjectByClsid(QString::fromLatin1(lanbridge::kControlClsid));
  } catch (const platform::com::Error&) {
    // Without the control every network call of the report fails as the
    // control's calls fail when they cannot reach a computer.
    e.NetX = platform::com::Object();
  }
  e.objects.clear();
}

QString GetObjectTypeName(qint32 objectType) {
  switch (objectType) {
    case rotMachineUser: return QStringLiteral("Machine User");
    case rotDomainUser: return QStringLiteral("Domain User");
    case rotComputer: return QStringLiteral("Computer");
    case rotMachineLocalGroup: return QStringLiteral("Machine Group");
    case rotDomainLocalGroup: return QStringLiteral("Domain Local Group");
    case rotDomainGlobalGroup: return QStringLiteral("Global Group");
    case rotDomainUniversalGroup: return QStringLiteral("Domain Universal Group");
    case rotContact: return QStringLiteral("Contact");
    case rotFileShare: return QStringLiteral("File Share");
    case rotPrinter: return QStringLiteral("Printer");
    default: return QStringLiteral("<Undefined>");
  }
}

QString GetDomainModeName() {
  const ReportSettings& s = engine().settings;
  switch (s.DomainMode) {
    case dmComputer: return QStringLiteral("Computer");
    case dmWorkgroup: return QStringLiteral("WorkGroup");
    case dmNT4: return QStringLiteral("Windows NT 4");
    // Modes outside the three fixed ones have no text here and rely on the name that came with the
    // request.
    default: return s.FunctionalityModeName;
  }
}

QString GetObjectTypeList(const TypeCollections& ReportObjects) {
  QStringList names;
  // Collections are numbered from 1, hence the inclusive upper bound; a loop from 0 to Count() - 1
  // would miss the last kind.
  for (qint32 n = 1; n <= TypeCollections::Count(); ++n)
    if (!ReportObjects.item(n).empty()) names << GetObjectTypeName(n);
  return names.join(QLatin1Char(','));
}

qint32 GetTotalObjectCount(const TypeCollections* ReportObjects) {
  // A null pointer means no collections at all and counts as zero objects.
  if (!ReportObjects) return 0;
  qint32 total = 0;
  for (qint32 n = 1; n <= TypeCollections::Count(); ++n) total += qint32(ReportObjects->item(n).size());
  return total;
}

}  // namespace reporter::modMain
