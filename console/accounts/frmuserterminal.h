// The terminal-server settings of one user account: session time-outs,
// what a broken session does and from where the user reconnects, logon
// permission, remote control, the initial program, the terminal profile and
// home directory, client devices and the modem callback. Every setting is
// read and written through the terminal-server library JQTTServ.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace platform::outside::jqttserv {
struct Library;
}

class frmUserTerminal : public QDialog {
  Q_OBJECT

public:
  explicit frmUserTerminal(QWidget* parent = nullptr);
  ~frmUserTerminal() override;

  // Reads the user's settings on the server (as the caller names it, "\\"
  // included). False, after the message, when they cannot all be read.
  bool InitForm(const QString& ServerName, const QString& Username);

  QCheckBox* chkPermitLogon = nullptr;
  QTabWidget* tabMain = nullptr;
  QComboBox* lstActiveSessions = nullptr;
  QComboBox* lstIdleSessions = nullptr;
  QComboBox* lstDisconnectedSessions = nullptr;
  QRadioButton* optAfterDisconnection[2] = {};
  QRadioButton* optReconnectLogon[2] = {};
  QComboBox* lstRemoteControl = nullptr;
  QComboBox* lstCallback = nullptr;
  QLabel* lblCallbackNumber = nullptr;
  QLineEdit* txtCallbackNumber = nullptr;
  QCheckBox* chkInheritClientProgram = nullptr;
  QLabel* lblInitialProgram = nullptr;
  QLineEdit* txtInitialProgram = nullptr;
  QLabel* lblWorkingDirectory = nullptr;
  QLineEdit* txtWorkingDirectory = nullptr;
  QLineEdit* txtProfilePath = nullptr;
  QComboBox* lstHomeDrive = nullptr;
  QLineEdit* txtHomeDir = nullptr;
  QCheckBox* chkMappings[3] = {};
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  void cmdOK_Click();
  void chkInheritClientProgram_Click();
  void lstCallback_Click();

private:
  // One setting: its class, whether it is a text, how it is shown (false: a
  // value the window cannot show) and what OK writes (no value: not written).
  struct Setting {
    qint32 configClass;
    bool text;
    std::function<bool(const QVariant&)> show;
    std::function<std::optional<QVariant>()> value;
  };
  void buildSettings();
  bool LoadTerminalSettings();
  bool SaveTerminalSettings();
  // Whether the home drive is read and written, and what it is without a read.
  enum class HomeDrive { Skipped, Local, Remote };
  HomeDrive homeDriveKind() const;

  QString ServerName_, Username_;
  const platform::outside::jqttserv::Library* library_ = nullptr;
  std::vector<Setting> settings_;
};
