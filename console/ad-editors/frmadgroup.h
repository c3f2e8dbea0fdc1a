// frmADGroup: the directory sheet of a group: its Active Directory Name, its
// e-mail address with Send Mail, free notes, and the manager tab (attribute
// "managedBy").
#pragma once

#include "console/ad-editors/adsheet.h"

class MultiLineText;
class QLineEdit;

class frmADGroup : public ADSheet {
  Q_OBJECT

public:
  explicit frmADGroup(SheetContext context, QWidget* parent = nullptr);

  // True when the group was found and loaded; false after the not-found warning.
  bool InitForm();

  QLineEdit* txtADName = nullptr;
  QLineEdit* txtEmail = nullptr;
  QPushButton* cmdSendMail = nullptr;
  MultiLineText* txtOtherNotes = nullptr;

protected:
  QString adNameText() const override;
  void writeFields() override;

private:
  void InitializeGeneral();
};
