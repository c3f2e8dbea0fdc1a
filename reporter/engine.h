// The engine-wide data of one report request: the report settings the
// client set through _Reporter, the object list, the cancel flag, the
// RemoteRegistry flag, the Lanbridge control every network call of the
// engine goes through, and the progress window. Each Reporter owns one
// Engine; while it lives it is the current engine of its thread (engine()),
// which the run, the writers and the modMain procedures read.
#pragma once

#include "reporter/enums.h"
#include "reporter/reportableobjects.h"

#include "platform/com/object.h"

#include <QPointer>
#include <QString>

#include <functional>

namespace reporter {

class frmMain;

// The application title: the title of every message box of the engine.
inline const QString kAppTitle = QStringLiteral("Corvana Reporter");

// Every property of _Reporter but PropertyDisplayMode and ReportFormat, with
// the value each has until the client sets it.
struct ReportSettings {
  QString ReportOutputPath;
  qint32 DomainMode = dmComputer;
  QString DomainName;
  QString FunctionalityModeName;
  QString MachineName;
  QString ReportComments;
  qint32 OpMode = OM_SILENT;
  qint32 SortDirection = SORT_DIR_ASC;
  qint32 PersistenceBehavior = PB_APPEND;
  QString DomainDistinguishedName;
  qint32 ComputerData = 0;
  qint32 DatabaseFormat = USE_JET_351;
};

class Engine {
public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  ReportSettings settings;
  ReportableObjects objects;          // ReportableObjects
  bool CancelRequested = false;
  bool RemoteRegistryStarted = false;
  platform::com::Object NetX;         // the Lanbridge control; null when it cannot be created

  // The progress window, loaded (hidden) when it is not: its Cancel button
  // unloads it, and a later use loads a new one.
  frmMain& progressWindow();
  bool isProgressWindowLoaded() const { return !progress_.isNull(); }

  // Verbose mode: OM_VERBOSE, where a display can show the windows.
  bool verbose() const;
  // A message box titled with the application title (callers decide
  // whether verbose mode lets it show).
  int MsgBox(const QString& text, int flags) const;

  // Ends the engine's process once a run is over. The program makes it quit
  // the application; a test records it.
  std::function<void()> endProcess;

private:
  QPointer<frmMain> progress_;
  Engine* previous_;
};

// The current engine of this thread. Only valid while one lives.
Engine& engine();

// Whether the engine's windows can be seen: an engine started without a
// display runs every report silently, since nobody could answer its
// questions. True unless the program says otherwise.
void setDisplayAvailable(bool available);

}  // namespace reporter
