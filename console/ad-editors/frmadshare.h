// frmADShare: creates a published file share (a directory object of class
// "volume" naming a shared folder by its UNC path) in the target container
// of the sheet context, or edits one the main window lists: its name,
// description, UNC path, keywords and the manager tab ("managedBy").
#pragma once

#include "console/ad-editors/adsheet.h"

class QLineEdit;
class QListWidget;

class frmADShare : public ADSheet {
  Q_OBJECT

public:
  explicit frmADShare(SheetContext context, QWidget* parent = nullptr);

  // FileShareAdsPath is ignored when creating. False, without a message,
  // when the share cannot be bound.
  bool InitForm(const QString& FileShareAdsPath, bool NewFileShare);
  void InitializeGeneral();
  // Queues the General tab; commits nothing.
  void SetGeneral();

  QLineEdit* txtAdName = nullptr;
  QLineEdit* txtDescription = nullptr;
  QLineEdit* txtUNCname = nullptr;
  QLineEdit* txtKeyword = nullptr;
  QListWidget* lstKeywords = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdEdit = nullptr;
  QPushButton* cmdRemove = nullptr;

protected:
  QString adNameText() const override;
  bool validate() override;
  bool createObject() override;
  ListItem createdListItem() const override;
  void writeFields() override { SetGeneral(); }
};
