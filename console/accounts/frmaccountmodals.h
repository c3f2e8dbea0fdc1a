// The "Account Lockout / Password Policy" dialog: the lockout and password
// policy of the current domain's primary controller, or of the managed
// computer. Each setting is a Yes/No list with a number box under it; the
// boxes show minutes and days where the policy keeps seconds.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmAccountModals : public QDialog {
  Q_OBJECT

public:
  explicit frmAccountModals(QWidget* parent = nullptr);

  // Reads the policy of the target server; False (nothing shown) when either
  // read fails. The opener shows the dialog modeless, deleted when it closes.
  bool InitForm();

  static constexpr int kLists = 6, kPrompts = 13, kBoxes = 7;
  QComboBox* lblSecList[kLists] = {};
  QLabel* lblSecPrompt[kPrompts] = {};
  QLineEdit* txtSecText[kBoxes] = {};
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  // The policy values as read, and as OK writes them (seconds, counts).
  struct PolicyValues {
    qint32 MinPassLength = 0, MaxPassAge = 0, MinPassAge = 0, LogoffGracePeriod = 0, PassHistory = 0;
    qint32 LockoutSecs = 0, ResetLockout = 0, NumBadAttempts = 0;
  };
  const QString& targetServer() const { return target_; }

  void lblSecList_Click(int Index);
  void cmdOK_Click();

private:
  void SetPolicyCaptions();
  bool LoadAccountPolicy();
  // False, after telling the user, when a box holds no value the policy can take.
  bool readBoxes(PolicyValues& out);
  bool SaveAccountPolicy();
  void setBox(int prompt, int box, bool on, const QString& text);

  QString target_;
  PolicyValues read_;
};
