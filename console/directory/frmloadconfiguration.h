// The first-run configuration dialog: whether the console manages domains or
// workgroups, and the domain or workgroup it opens at start-up. OK with an
// accepted name is the only way out (no Cancel, no close box, Esc does
// nothing). It writes ManagingADomain, ViewOnlyTrusted and StartupDomain
// (upper-cased) under the product key, and sets the in-memory start-up
// domain as typed. It may run before the console knows its own system, so
// it tests the system itself and makes its own Dirbridge when it needs one.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmLoadConfiguration : public QDialog {
  Q_OBJECT

public:
  explicit frmLoadConfiguration(QWidget* parent = nullptr);

  // Shows a fresh dialog modally (through the UI seam).
  static void showModal();

  void reject() override;   // no way out but OK

private:
  void optDomain_Click(int index);
  void cmdOK_Click();
  bool ResolveStartupDomainName();
  void FillDefaultStartupDomain();
  void load();

  QRadioButton* optDomain[2];
  QLabel* lblStartupDomain;
  QLineEdit* txtStartupDomain;
  QLabel* lblInstructions;
  QPushButton* cmdOK;
  bool win2000OrLater_ = false;
};
