// The services window: the services of one computer with their run state,
// started (optionally with arguments), stopped, paused and continued; a stop
// refused because other services depend on the service offers to stop those
// first; controls the service manager cannot take at the moment are retried
// every 250 ms a bounded number of times. Its lower panel ("Ad&vanced")
// holds the start type and the log-on account of the selected service
// (serviceconfig.cpp).
//
// The window works through the WinNT provider's services container of the
// computer and the Lanbridge control (adminnetx.h). Its procedures keep
// their names; the commands live in servicecommands.cpp.
#pragma once

#include "console/main-window/computerwindows.h"

#include "platform/com/object.h"

#include <QDialog>
#include <QMap>
#include <QString>

class ReportList;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace platform::com {
struct Error;
}

class frmServices : public QDialog {
  Q_OBJECT

public:
  explicit frmServices(const ComputerWindowRequest& request, QWidget* parent = nullptr);
  ~frmServices() override;

  // Fetches the list and places the window on the main window: true when
  // the window is ready to show; false after the warning that says why.
  bool InitForm(frmServices* frmService);
  // Fetches the whole list again; false when nothing could be listed.
  bool FetchServices();

  // ---- Controls, by their names. ----
  ReportList* lstServices = nullptr;
  QLabel* lblStatus = nullptr;
  QPushButton* cmdStart = nullptr;
  QPushButton* cmdPause = nullptr;
  QPushButton* cmdStop = nullptr;
  QPushButton* cmdAdvanced = nullptr;
  QPushButton* cmdClose = nullptr;
  QToolButton* cmdPrint = nullptr;
  QGroupBox* fraStartup = nullptr;
  QRadioButton* optStartup[3] = {};
  QGroupBox* fraAdvanced = nullptr;
  QLineEdit* txtStartupParameters = nullptr;
  QLineEdit* txtPath = nullptr;
  QPushButton* cmdViewFileProps = nullptr;
  QLineEdit* txtInternalName = nullptr;
  QGroupBox* fraAccount = nullptr;
  QComboBox* txtAccountName = nullptr;
  QLineEdit* txtAccountPassword = nullptr;
  QPushButton* cmdSet = nullptr;

  // ---- Handlers. ----
  void lstServices_ItemClick();
  void cmdStart_Click();
  void cmdPause_Click();
  void cmdStop_Click();
  void cmdViewFileProps_Click();
  void cmdAdvanced_Click();
  void optStartup_Click(int Index);
  void txtAccountName_Change();
  void txtAccountPassword_Change();
  void cmdSet_Click();

  // ---- Procedures the commands share. ----
  bool ListServices();
  void RestoreSelection();
  void StopDependentServices(const QString& list, qint32 count);
  void StopServiceByDisplayName(const QString& displayName);
  void FillAccountList();

  bool advancedOpen() const { return advanced_; }
  // The name the display-name map gives for a display name ("" when none).
  QString internalNameOf(const QString& displayName) const { return displayNames_.value(displayName); }

  // The placeholder the password box shows: the real password is never read back.
  static const QString kPasswordPlaceholder;

private:
  void buildSurface();
  // The service of the selected row from the services container; null when there is none.
  platform::com::Object selectedService() const;
  platform::com::Object serviceByDisplayName(const QString& displayName) const;
  void setButtonsForState(qint32 status);
  void showStartType(qint32 startType);
  void fillAccountFields(const platform::com::Object& service);
  void setBusy(bool busy);

  ComputerWindowRequest request_;
  QString computer_;
  QString domain_;
  QString domainController_;
  QString itemKey_;
  bool customList_ = false;
  platform::com::Object container_;
  QMap<QString, QString> displayNames_;   // DisplayName -> Name, first one kept
  QString lastSelectedKey_;
  bool selectionBusy_ = false;
  bool advanced_ = false;
  int fetchWaits_ = 0;   // 1061 waits used by the fetch under way
  frmServices* self_ = nullptr;
};

namespace computeradmin {

// The Win32 code of an automation error of the Win32 facility (0x8007xxxx);
// -1 for any other number.
qint32 win32Code(const platform::com::Error& error);

}  // namespace computeradmin
