// frmADContact: creates a directory contact (in the target container of the
// sheet context) or edits an existing one: the five person pages without a
// logon name, and the manager tab (attribute "manager").
#pragma once

#include "console/ad-editors/adsheet.h"
#include "console/ad-editors/personpages.h"

class frmADContact : public ADSheet {
  Q_OBJECT

public:
  explicit frmADContact(SheetContext context, QWidget* parent = nullptr);

  // ContactAdsPath: the contact's path (ignored when creating). False, without
  // a message, when the contact cannot be bound.
  bool InitForm(const QString& ContactAdsPath, bool CreateNewContact);
  // Creates the contact under its Active Directory Name with one commit.
  bool CreateContact();
  void InitializeCommPhones() { pages->InitializeCommPhones(bound_); }
  void InitializeCommInternet() { pages->InitializeCommInternet(bound_); }

  PersonPages* pages = nullptr;

protected:
  QString adNameText() const override;
  bool createObject() override { return CreateContact(); }
  ListItem createdListItem() const override;
  void writeFields() override { pages->saveAll(bound_); }
};
