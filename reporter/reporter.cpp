#include "reporter/reporter.h"

#include "reporter/modmain/requestnames.h"
#include "reporter/progress/frmmain.h"

#include "platform/com/localserver/server.h"

#include <QCoreApplication>

namespace reporter {

Reporter::Reporter() : TypeCollections_(std::make_shared<TypeCollections>()) {
  engine_.progressWindow();   // loaded, not shown
  modMain::InitReporterGlobals();
}

Reporter::~Reporter() {
  if (armed_) platform::com::CoReleaseServerProcess();
}

void Reporter::setReportFormat(qint32 Format) {
  reportFormat_ = Format;
  preparedWriter_.reset();
  preparedWriter_ = newWriter(engine_, Format);
}

void Reporter::Report() {
  frmMain& window = engine_.progressWindow();
  window.setReporter(this);
  window.StartReportTimer(15);
  if (!armed_) {
    // Armed: this object and the engine's process outlive the client's
    // reference until the run has ended the process.
    armed_ = true;
    platform::com::CoAddRefServerProcess();
    if (!parent()) setParent(QCoreApplication::instance());
  }
}

bool Reporter::AddReportableObject(const QString& DirectoryPath, qint32& ObjectType) {
  engine_.objects.add(DirectoryPath, ObjectType);
  return false;
}

}  // namespace reporter
