// "Log Settings on <computer>": the maximum size (kilobytes, in steps of 64)
// and the retention rule of a computer's classic event logs, kept as the
// values MaxSize and Retention under the log's service key in the
// computer's registry. The window starts the computer's RemoteRegistry
// service when it must and stops it again when it closes.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class frmLogSettings : public QDialog {
  Q_OBJECT

public:
  explicit frmLogSettings(QWidget* parent = nullptr);
  ~frmLogSettings() override;

  // Reads the values of log LogType (1..6) on the computer; false (after
  // saying why, where there is something to say) when it cannot.
  bool InitForm(frmLogSettings* frmLog, const QString& ComputerName, qint32 LogType);
  bool VerifyLogTypes();

  void lstLogTypes_Click();
  void optSecurity_Click(int index);
  void txtDaysOld_LostFocus();
  // False when the text is refused (the message is shown, the focus kept).
  bool txtFileSize_LostFocus();
  void cmdOK_Click();

  QComboBox* lstLogTypes = nullptr;
  QLineEdit* txtFileSize = nullptr;
  QSpinBox* udFileSize = nullptr;
  QRadioButton* optSecurity[3] = {};
  QLineEdit* txtDaysOld = nullptr;
  QSpinBox* udDaysOld = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  // The log code of the list's chosen entry.
  qint32 chosenLog() const;

private:
  bool showLogValues(quint32 hive);
  quint32 openHive();
  QString keyOf(qint32 logType) const;

  QString computer_;
  qint32 logType_ = 1;
  bool startedRemoteRegistry_ = false;
};
