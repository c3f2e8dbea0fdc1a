// The share editor: creates a file share or edits one (name, local path,
// comment, user limit and the accounts with "Read", "Change" or "Full
// Control" on it). The accounts offered come from a chosen domain or from
// the computer itself. Renaming a share or moving its path deletes it and
// creates it anew; when that fails half-way the old share is put back as it
// was, and a share made half-way is removed again. Built-in administrative
// shares show their permissions but cannot have them set.
#pragma once

#include "platform/com/object.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class ReportList;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class frmShares;

namespace platform::com {
struct Error;
}

// One entry of the rights list as Submit writes it: the row's account and
// permission texts. An entry loaded from the share keeps what it was (the
// account's SID, its mask, allowing or denying) until the user gives it a
// permission: it is written back as it was, so a denying entry, a mask other
// than the three and an account that no longer resolves stay what they were.
struct ShareRight {
  QString account;
  QString permission;
  QString sid;          // empty: not loaded from the share, or given a permission since
  quint32 mask = 0;
  bool deny = false;
};

class frmSharesEdit : public QDialog {
  Q_OBJECT

public:
  explicit frmSharesEdit(QWidget* parent = nullptr);
  ~frmSharesEdit() override;

  void InitFileShareInfo(bool IsAdsi, const platform::com::Object& AdsiShare, const QString& BuiltInShare);
  void InitForm(frmSharesEdit* frmShareEdit, frmShares* frmParent, const QString& CurrDomain, const QString& CurrentPDC,
                const QString& CurrentItem, bool ViewingADomain, bool CreatingShare);

  QString CurrentDomain;

  QLineEdit* txtShareName = nullptr;
  QLineEdit* txtSharePath = nullptr;
  QLineEdit* txtComment = nullptr;
  QLineEdit* txtUserLimit = nullptr;
  QSpinBox* udUserLimit = nullptr;
  QRadioButton* optUserLimit[2] = {};
  QGroupBox* fraWithRights = nullptr;
  ReportList* lvwWithRights = nullptr;
  QLabel* lblBuiltInDisclaimer = nullptr;
  QComboBox* lstPermissions = nullptr;
  QComboBox* lstDomains = nullptr;
  QToolButton* cmdAdd = nullptr;
  QToolButton* cmdRemove = nullptr;
  QGroupBox* fraDomainUserGroups = nullptr;
  ReportList* lvwDomainGroupsUsers = nullptr;
  QPushButton* cmdSubmit = nullptr;
  QPushButton* cmdCancel = nullptr;

  void cmdAdd_Click();
  void cmdRemove_Click();
  void lstPermissions_Click();
  void lstDomains_Click();
  void optUserLimit_Click(int Index);
  void cmdSubmit_Click();
  void cmdCancel_Click();

  int accountSourceKind() const { return kind_; }
  bool oldShareDeleted() const { return oldShareDeleted_; }
  // The access mask a permission text is written with; 0 for any other text.
  static qint32 maskOf(const QString& permission);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildSurface();
  void fillDomainList();
  void workOutSourceKind();
  void fillAccountList();
  void loadRights();
  void setPermissionControls(bool on);
  void showUserLimit(qint32 limit);
  QString chosenName() const;
  // Submit's steps; a failure raises com::Error.
  void createShare(const QString& name, const QString& path, const QString& comment);
  void writePermissions(const QString& share, const QList<ShareRight>& entries);
  void setUserLimit(const QString& share, qint32 limit);
  qint32 userLimit() const;
  QList<ShareRight> rightsRows() const;
  void submitFailed(const platform::com::Error& error);
  void restoreOldShare();
  void refillParent();
  QString containerPath() const;

  QPointer<frmShares> parent_;
  frmSharesEdit* self_ = nullptr;
  QString currDomain_, currentPDC_, computer_;
  bool viewingDomain_ = false, creating_ = false;
  bool isAdsi_ = false;
  platform::com::Object adsiShare_;
  QString builtInShare_;
  QString oldName_, oldPath_, oldComment_;
  qint32 oldUserLimit_ = -1;
  QList<ShareRight> oldEntries_;
  bool oldShareDeleted_ = false;
  int kind_ = 1;
  bool rightsHadFocus_ = false;
  bool fillingDomains_ = false;
};
