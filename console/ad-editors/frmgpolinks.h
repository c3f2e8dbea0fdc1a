// frmGPOLinks ("Linked Group Policy Objects"): the group policy objects
// linked to an organizational unit or a domain, with linking (from all group
// policy objects of the current domain, at high or normal priority) and
// removing through Dirbridge; or, read only, those that apply to a user or
// a computer account. The window never writes gPLink itself.
#pragma once

#include "platform/com/object.h"
#include "platform/outside/gplink.h"

#include <QDialog>

#include <vector>

class QGroupBox;
class QPushButton;
class QTreeWidget;

// What the window takes of the console when it opens.
struct GPOLinksContext {
  QString displayName;            // the selected tree node's or list item's text
  QString domainName;             // NetBIOS name of the current domain
  platform::com::Object dirbridge;
};

class frmGPOLinks : public QDialog {
  Q_OBJECT

public:
  explicit frmGPOLinks(GPOLinksContext context, QWidget* parent = nullptr);

  // True when the window is ready to show; false when an account has no
  // linked policies (the user has been told).
  bool InitForm(bool blnIsOUDomainTarget, bool blnIsComputerTarget, const QString& strTargetDC,
                const QString& strTargetComputer, const QString& strTargetAdsPath);

  QGroupBox* fraGPOLinks = nullptr;
  QTreeWidget* lvGPOs = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdRemove = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdClose = nullptr;

  void cmdAdd_Click();
  void cmdRemove_Click();
  void cmdCancel_Click();

  // The link table of the last listing of the target's links.
  const std::vector<platform::outside::GPOLinkEntry>& links() const { return links_; }

private:
  void ListContainerLinks();
  void ListAppliedPolicies(qint32 count);
  void ListDomainPolicies();
  void ResetLinkList();
  void ShowLinksMode();
  void ShowChooseMode();
  void linkChosenPolicy(bool highPriority);
  void removeSelectedLink();
  // Adds a row unless its key is listed already.
  void addRow(const QString& key, const QString& text, const QString& linkedTo, const QString& priority);
  QString targetName() const;
  void setLinkedToWidth(int twips);

  GPOLinksContext context_;
  bool isOUDomainTarget_ = false, isComputerTarget_ = false;
  QString targetDC_, targetComputer_, targetAdsPath_;
  platform::com::Object target_;
  std::vector<platform::outside::GPOLinkEntry> links_;
};
