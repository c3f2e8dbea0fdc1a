// frmComputerProps2: the inventory of one computer in five tabs (general
// facts, drives, installed software, network cards, start-up programs), read
// once, 100 ms after the window opens, from the computer's remote registry,
// its administrative drive shares and the Lanbridge control. When its
// RemoteRegistry service is stopped the window starts it for its lifetime
// and stops it again when it closes. The start-up lists reload after each
// details window, so that a deletion shows at once.
#pragma once

#include "console/computer-admin/inventoryloaders.h"
#include "console/computer-admin/remoteregistry.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTimer;
class ReportList;
struct StartupObjectDetails;

class frmComputerProps2 : public QDialog {
  Q_OBJECT

public:
  explicit frmComputerProps2(QWidget* parent = nullptr);

  // Keeps the opener's reference and the computer (bare), selects the tab
  // (0 to 4) and answers true: the opener shows the window modeless.
  bool InitForm(frmComputerProps2* frmCompProps, const QString& computer, qint32 TabToDisplay);

  // The load sequence, which the first tick of tmrLoad runs (once).
  void tmrLoad_Timer();

  void LoadRunKeyPrograms();
  void LoadBrowserHelperObjects();
  void LoadWinlogonPackages();
  void LoadStartupFolderLinks();
  // Index 0 to 3 shows that start-up list and its paragraph.
  void optStartupProgs_Click(int Index);
  void lvwRunKeys_DblClick();
  void lvwBHOs_DblClick();
  void lvwNotify_DblClick();
  void lvwStartupFolder_DblClick();
  void cmdOK_Click();

  bool serviceStarted() const { return registry_.startedHere(); }

protected:
  // Closing while the load runs ends the load at its next step, which then closes the window.
  void done(int result) override;
  void closeEvent(QCloseEvent* event) override;

private:
  QWidget* generalTab();
  QWidget* startupTab();
  // Lets pending window messages run; false when the window was closed meanwhile.
  bool keepGoing();
  void showGeneral();
  void reloadStartup(ReportList* list, const std::function<std::optional<std::vector<ReportRow>>(const QString&)>& loader);
  // The account of a SID on the computer, or the SID itself.
  QString accountOf(const QString& sid);
  void openDetails(StartupObjectDetails& details, ReportList* list,
                   const std::function<std::optional<std::vector<ReportRow>>(const QString&)>& loader);
  void finish();

  QTabWidget* tabMain = nullptr;
  QLabel* lblLoad = nullptr;
  QLineEdit *txtDateAndTime = nullptr, *txtBias = nullptr, *txtOwnerName = nullptr, *txtOrganization = nullptr,
            *txtOperatingSystem = nullptr, *txtBuild = nullptr, *txtServicePack = nullptr, *txtInstallDate = nullptr,
            *txtHalType = nullptr, *txtProcessorTotal = nullptr, *txtProcessorDescription = nullptr;
  ReportList *lvwDriveSpace = nullptr, *lvwInstalledSoftware = nullptr, *lvwNetDevices = nullptr;
  ReportList *lvwRunKeys = nullptr, *lvwBHOs = nullptr, *lvwNotify = nullptr, *lvwStartupFolder = nullptr;
  QRadioButton* optStartupProgs[4] = {};
  QStackedWidget* startupLists = nullptr;
  QLabel* lblStartupInfo = nullptr;
  QTimer* tmrLoad = nullptr;

  QPointer<frmComputerProps2> self_;
  QString computer_;
  RemoteRegistryUse registry_;   // stopped again when the window goes, if it was started here
  bool loadStarted_ = false;
  bool loading_ = false;
  bool closed_ = false;
  inventory::GeneralInfo general_;
  QDateTime installDate_;
};
