// frmADUser: the directory sheet of an existing domain user: the five person
// pages with the user's logon name, and the manager tab (attribute
// "manager"). A changed Active Directory Name renames the user within its
// container after the commit.
#pragma once

#include "console/ad-editors/adsheet.h"
#include "console/ad-editors/personpages.h"

class frmADUser : public ADSheet {
  Q_OBJECT

public:
  explicit frmADUser(SheetContext context, QWidget* parent = nullptr);

  // True when the user was bound and loaded; false after the not-found warning.
  bool InitForm();
  void InitializeCommPhones() { pages->InitializeCommPhones(bound_); }
  void InitializeCommInternet() { pages->InitializeCommInternet(bound_); }

  PersonPages* pages = nullptr;

protected:
  QString adNameText() const override;
  void writeFields() override { pages->saveAll(bound_); }
};
