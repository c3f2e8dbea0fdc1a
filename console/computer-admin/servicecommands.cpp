// The services window's commands: start (with arguments), pause and
// continue, stop with the offer to stop the dependent services first, and
// the properties sheet of the service's executable.
#include "console/computer-admin/frmservices.h"

#include "console/computer-admin/adminnetx.h"
#include "console/computer-admin/adminpaths.h"
#include "console/computer-admin/reportlist.h"

#include "platform/com/error.h"
#include "platform/runtime/clock.h"
#include "platform/ui/ui.h"
#include "console/core/shellhelpers.h"

#include <QLineEdit>
#include <functional>
#include <QPushButton>

namespace com = platform::com;
namespace ui = platform::ui;

namespace {

constexpr int kWaitMs = 250;
constexpr qint32 kDependentsRunning = 1051;
constexpr qint32 kInvalidControl = 1052;
constexpr qint32 kCannotAcceptControl = 1061;
constexpr qint32 kDependencyFailed = 1068;
constexpr qint32 kLogonFailed = 1069;

// TriesUsed means that the last answer was still 1061. The callers test only for Failed, so it
// ends like Done: the list is read again and no message appears.
enum class Outcome { Done, TriesUsed, Failed };

// Resolves the service and runs action on it; while the service manager
// answers 1061 and repeats are left, waits 250 ms (through the clock) and
// runs it again. failure holds the error that ended it with Failed (a
// service that cannot be resolved included).
Outcome controlled(const std::function<com::Object()>& resolve, int repeats, const std::function<void(const com::Object&)>& action,
                   com::Error& failure) {
  com::Object service;
  try {
    // Resolved once and used for each attempt; an error here is final, even one with code 1061.
    service = resolve();
  } catch (const com::Error& e) {
    failure = e;
    return Outcome::Failed;
  }
  for (int attempt = 0;; ++attempt) {
    try {
      action(service);
      return Outcome::Done;
    } catch (const com::Error& e) {
      if (computeradmin::win32Code(e) != kCannotAcceptControl) {
        failure = e;
        return Outcome::Failed;
      }
      // repeats counts the runs after the first: with 10 the action runs at most 11 times, with 10
      // waits between them. The test comes before the sleep, so the last refusal returns without
      // another wait.
      if (attempt >= repeats) return Outcome::TriesUsed;
      platform::runtime::sleep(kWaitMs);
    }
  }
}

void stopService(const com::Object& service) { service.call("Stop"); }

// The generic message of a failed command: the error's number as a signed
// decimal, then (after separator) its description.
void showError(const com::Error& e, const QString& separator) {
  // The cast makes numbers above 0x7FFFFFFF negative: 0x80070005 is shown as -2147024891.
  ui::MsgBox(QString::number(qint32(e.number)) + separator + e.description, ui::vbOKOnly);
}

void warn(const QString& text, const QString& title = ui::kAppTitle) { ui::MsgBox(text, ui::vbExclamation, title); }

const QString kStopUnsupported = QStringLiteral("The service was not stopped because it does not support that control request.");

// Runs of blanks in a start's arguments become single blanks.
QString singleBlanks(QString text) {
  while (text.contains(QLatin1String("  "))) text.replace(QLatin1String("  "), QLatin1String(" "));
  return text;
}

}  // namespace

void frmServices::cmdStart_Click() {
  const int row = lstServices->selectedRow();
  if (row < 0) return;
  const QString display = lstServices->text(row);
  const QString name = internalNameOf(display);
  com::Error failure;
  // selectedService is handed over as a function, not called here, so that its com::Error also
  // ends up in failure instead of leaving this handler.
  const Outcome outcome = controlled([this] { return selectedService(); }, 10, [&](const com::Object& service) {
    if (txtStartupParameters->text().isEmpty()) {
      service.call("Start");
    } else {
      // Four blanks become two, then one. A repeated attempt finds the box already tidied and
      // changes nothing.
      txtStartupParameters->setText(singleBlanks(txtStartupParameters->text()));
      adminnetx::StartServiceWithArgs(QStringLiteral("\\\\") + computer_, name, txtStartupParameters->text());
    }
  }, failure);
  if (outcome == Outcome::Failed) {
    const qint32 code = computeradmin::win32Code(failure);
    // Both codes lead to the same advice about the account, and the list is not read again; other
    // failures show their number and description and then refresh it.
    if (code == kDependencyFailed || code == kLogonFailed) {
      warn(QStringLiteral("A logon error occured when starting the ") + display +
           QStringLiteral(" service.\nThis could be happening because:\n1.) The service password is incorrect.\n"
                          "2.) The service account name is incorrect.\n3.) The account name specified does not have the "
                          "Logon As A Service privilege."));
      return;
    }
    showError(failure, QStringLiteral("\t"));
  }
  FetchServices();
}

void frmServices::cmdPause_Click() {
  const int row = lstServices->selectedRow();
  if (row < 0) return;
  const QString display = lstServices->text(row);
  // The button's caption holds the state, so the comparison needs the exact text, ampersand
  // included. It is read once, before the attempts, so that a repeat sends the same command as the
  // first try.
  const bool pausing = cmdPause->text() == QLatin1String("&Pause");
  com::Error failure;
  const Outcome outcome = controlled([this] { return selectedService(); }, 10,
                                     [pausing](const com::Object& service) { service.call(pausing ? "Pause" : "Continue"); }, failure);
  // Only the two codes below have a message here; after another failure the list is just read
  // again.
  if (outcome == Outcome::Failed) {
    const qint32 code = computeradmin::win32Code(failure);
    if (code == kDependentsRunning) {
      warn(QStringLiteral("The ") + display + QStringLiteral(" could not be paused because these other services are dependent upon it: "),
           QStringLiteral("Stop Dependent Services First"));
      return;
    }
    if (code == kInvalidControl) {
      warn(QStringLiteral("The service was not paused because it does not support that control request."));
      return;
    }
  }
  FetchServices();
}

void frmServices::cmdStop_Click() {
  const int row = lstServices->selectedRow();
  if (row < 0) return;
  const QString display = lstServices->text(row);
  com::Error failure;
  // A stop gets 120 repeats where start and pause get 10, so a service that keeps answering 1061
  // can hold this command for about half a minute.
  const Outcome outcome = controlled([this] { return selectedService(); }, 120, stopService, failure);
  if (outcome == Outcome::Failed) {
    const qint32 code = computeradmin::win32Code(failure);
    if (code == kDependentsRunning) {
      QString list;
      qint32 count = 0;
      // Without the names there is nothing to ask about, so the command ends here with no message.
      if (!adminnetx::GetDependentServices(computer_, internalNameOf(display), list, count)) return;
      // Drops the separator after the last name: "A, B, " is shown as "A, B".
      // StopDependentServices() gets the uncut list.
      const QString shown = list.left(list.size() - 2);
      if (ui::MsgBox(QStringLiteral("The ") + display + QStringLiteral(" could not be stopped because these other services are dependent upon it:") +
                         shown + QStringLiteral(".\n\nWould you like to stop these services now?"),
                     ui::vbExclamation | ui::vbYesNo) == ui::vbYes)
        StopDependentServices(list, count);
      // Either answer ends the command. The stop of the selected service is not repeated here; it
      // takes another click.
      return;
    }
    if (code == kInvalidControl) {
      warn(kStopUnsupported);
      return;
    }
    showError(failure, QString());
  }
  FetchServices();
}

void frmServices::StopDependentServices(const QString& list, qint32 count) {
  // Each name is followed by ", "; a display name holding a comma would be
  // cut there, as the list gives no other separator.
  QString rest = list;
  QStringList names;
  // With "A, B, " and count 2 the first pass takes A and leaves "B, ", the second takes B and
  // leaves nothing. The count keeps the loop from going past the names announced.
  for (qint32 i = 0; i < count; ++i) {
    const qsizetype comma = rest.indexOf(QLatin1Char(','));
    // A last name with no comma after it is taken whole; an empty rest adds no name.
    if (comma < 0) {
      if (!rest.isEmpty()) names << rest;
      break;
    }
    names << rest.left(comma);
    rest = rest.mid(comma + 2);
  }
  // The names are all split off before the first stop is sent, and a refusal of one service does
  // not keep the next from being tried.
  for (const QString& name : names) StopServiceByDisplayName(name);
}

void frmServices::StopServiceByDisplayName(const QString& displayName) {
  com::Error failure;
  // Looked up by display name, since the list of dependents gives no other name and these services
  // are not the selected row.
  const Outcome outcome = controlled([&] { return serviceByDisplayName(displayName); }, 120, stopService, failure);
  if (outcome == Outcome::Failed && computeradmin::win32Code(failure) == kInvalidControl) {
    warn(kStopUnsupported);
    return;
  }
  FetchServices();
}

void frmServices::cmdViewFileProps_Click() {
  const QString path = adminpaths::executableFileOf(computer_, txtPath->text(), false);
  if (path.isEmpty()) {
    warn(QStringLiteral("Corvana could not determine the proper path to the executable file to view its properties."));
    return;
  }
  modMain::ShowFileProperties(path);
}
