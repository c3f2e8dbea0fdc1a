// The domain configuration dialog: the one editor and the one writer of
// "domains.dat". It lists the configured domains (short name, controller,
// DNS name, distinguished name, mode), adds, edits and deletes them, fills
// the list from the network (Auto-C&onfig Domains), and chooses whether the
// console uses the list at all. Close writes the file (a new file renamed
// over the old) and has the console reload its cache; Esc and Enter press
// Close, which cancels an add or an edit instead while one is under way.
//
// Refusals of its own: a short name that another row already has cannot be
// added or given through Edit; an automatic configuration that cannot find
// the start-up domain's controller leaves the list as it was; a list that
// could not be read whole and was not changed is not written back.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmDomainConfig : public QDialog {
  Q_OBJECT

public:
  explicit frmDomainConfig(QWidget* parent = nullptr);

  // Shows the dialog modally over owner (through the UI seam).
  static void showModal(QWidget* owner = nullptr);

  // The DomainModeCode of the controller's domain, asked of the network.
  qint32 RetrieveDomainMode(const QString& controller);

  void reject() override;   // Esc presses Close

private:
  // Form procedures.
  bool ValidateDomainFields();
  void AddDomainItem();
  void UpdateSelectedDomainItem();
  void ShowSelectedDomain();
  void ClearDomainFields();
  void LockDomainFields();
  void UnlockDomainFields();
  void EnableCachingOptions();
  void DisableCachingOptions();
  void LoadDomainsFile();
  void SaveDomainsFile();
  // Automatic configuration.
  void AutoConfigureDomains();
  QString QueryDomainPDC(const QString& domain);
  QString QueryPDCDomainDN(const QString& controller);
  QString QueryPDCDomainDNSName(const QString& controller);

  // Event handlers.
  void cmdAdd_Click();
  void cmdEdit_Click();
  void cmdDelete_Click();
  void cmdClose_Click();
  void cmdAutoConfig_Click();
  void optDomainCaching_Click(int index);
  void lvwDomainInfo_ItemClick(QTreeWidgetItem* item);

  void selectRow(QTreeWidgetItem* row);
  QString chosenModeText() const;
  bool nameTakenByAnotherRow(const QString& name, const QTreeWidgetItem* row) const;
  void setButtonsEnabled(bool enabled);

  QTreeWidget* lvwDomainInfo;
  QLineEdit* txtNetBIOSName;
  QLineEdit* txtPDCName;
  QLineEdit* txtDNSName;
  QLineEdit* txtDistinguishedName;
  QRadioButton* optMode[6];
  QPushButton* cmdAdd;
  QPushButton* cmdEdit;
  QPushButton* cmdDelete;
  QPushButton* cmdAutoConfig;
  QRadioButton* optDomainCaching[2];
  QPushButton* cmdClose;

  bool IgnoreCachingClick = false;
  bool readWhole_ = true;   // the file was read without error
  bool changed_ = false;    // the list or the caching choice changed since it was read
};
