// frmADComputer: the directory sheet of a computer account: its Active
// Directory Name, DNS host name, description, location, whether it is
// trusted for delegation (one bit of userAccountControl; no other bit is
// touched), and the manager tab (attribute "managedBy").
#pragma once

#include "console/ad-editors/adsheet.h"

class QCheckBox;
class QLineEdit;

class frmADComputer : public ADSheet {
  Q_OBJECT

public:
  static constexpr qint32 kTrustedForDelegation = 0x80000;

  explicit frmADComputer(SheetContext context, QWidget* parent = nullptr);

  // True when the computer was found and loaded; false after the not-found warning.
  bool InitForm();

  QLineEdit* txtADName = nullptr;
  QLineEdit* txtDNSName = nullptr;
  QLineEdit* txtDescription = nullptr;
  QLineEdit* txtLocation = nullptr;
  QCheckBox* chkDelegation = nullptr;

protected:
  QString adNameText() const override;
  void writeFields() override;
  int reportCategory() const override { return 1; }

private:
  void InitializeGeneral();
};
