// The device drivers window: the kernel and file-system drivers of one
// computer, the selected one's start type, state, image file and internal
// name; start and stop; the start type changed behind "&Unlock" with a
// one-time warning. Image paths are read from the computer's registry, so
// the window starts its RemoteRegistry service when it is stopped and stops
// it again when the window closes.
#pragma once

#include "console/computer-admin/remoteregistry.h"
#include "console/main-window/computerwindows.h"

#include <QDialog>

class ReportList;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class frmDevices : public QDialog {
  Q_OBJECT

public:
  explicit frmDevices(const ComputerWindowRequest& request, QWidget* parent = nullptr);
  ~frmDevices() override;

  // Starts the registry service when needed and fills the list: true when
  // there is something to show; false after the warning.
  bool InitForm(frmDevices* frmDev);
  QString ComputerName() const { return computer_; }

  ReportList* lstServices = nullptr;
  QLabel* lblStatus = nullptr;
  QGroupBox* fraStartup = nullptr;
  QRadioButton* optStartup[5] = {};
  QPushButton* cmdUnlock = nullptr;
  QGroupBox* fraAdvanced = nullptr;
  QLineEdit* txtPath = nullptr;
  QPushButton* cmdViewFileProps = nullptr;
  QLineEdit* txtInternalName = nullptr;
  QPushButton* cmdStart = nullptr;
  QPushButton* cmdStop = nullptr;
  QPushButton* cmdClose = nullptr;
  QToolButton* cmdPrint = nullptr;

  bool FillDeviceList();
  void lstServices_ItemClick();
  void cmdStart_Click();
  void cmdStop_Click();
  void cmdUnlock_Click();
  void optStartup_Click(int Index);
  void cmdViewFileProps_Click();
  // The selected driver's image path as the registry gives it, %SystemRoot%
  // put in; "" when there is none or it cannot be read.
  QString GetDeviceImagePath(const QString& key) const;
  bool registryStartedHere() const { return registry_.startedHere(); }

  static const QString kNoImage;

protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void buildSurface();
  void startOrStop(bool start);

  ComputerWindowRequest request_;
  QString computer_;
  RemoteRegistryUse registry_;
  bool unlockWarning_ = true;
  QString lastSelectedKey_;
  frmDevices* self_ = nullptr;
};
