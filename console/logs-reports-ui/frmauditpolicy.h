// "Event Audit Policy on ...": whether security auditing is on for a domain
// (through its primary domain controller) or a computer, and for each of
// nine event categories whether successes, failures, both or neither are
// audited. OK first clears the whole policy, then writes the one shown.
#pragma once

#include "console/logs-reports-ui/auditpolicy.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class frmAuditPolicy : public QDialog {
  Q_OBJECT

public:
  explicit frmAuditPolicy(QWidget* parent = nullptr);

  // False only when the policy cannot be read (nothing is shown then).
  bool InitForm(const QString& PDCName, const QString& ActiveDomainOrComputer, bool DomainFocus, frmAuditPolicy* frmAudit);
  void cmdOK_Click();

  QGroupBox* fraAuditingEnabled = nullptr;
  QRadioButton* optAuditingEnabled[2] = {};
  QLabel* lblAudit = nullptr;
  QGroupBox* fraAuditOptions[auditpolicy::kCategories] = {};
  QCheckBox* chkSuccess[auditpolicy::kCategories] = {};
  QCheckBox* chkFailure[auditpolicy::kCategories] = {};
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  bool IsWin2K() const { return isWin2K_; }

private:
  QString PDCName_;
  bool isWin2K_ = false;
  auditpolicy::Packed read_;
};
