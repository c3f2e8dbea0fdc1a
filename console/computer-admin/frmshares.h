// The shares window: the file shares of one computer (its directory share
// container's, and the administrative shares ADMIN$ and X$ the network
// management control finds), sorted by name. Opens a share in the shell,
// deletes one, and starts the share editor for a new or the selected share.
#pragma once

#include "console/main-window/computerwindows.h"

#include "platform/com/object.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

class ReportList;
class QLabel;
class QPushButton;
class QToolButton;

class frmShares : public QDialog {
  Q_OBJECT

public:
  explicit frmShares(const ComputerWindowRequest& request, QWidget* parent = nullptr);
  ~frmShares() override;

  void InitForm(frmShares* frmShare);
  // Empties and refills the list; the share editor calls it after a change.
  void InitFileShareList();

  ReportList* lvwShares = nullptr;
  QPushButton* cmdAddShare = nullptr;
  QPushButton* cmdDeleteShare = nullptr;
  QPushButton* cmdEditShare = nullptr;
  QPushButton* cmdClose = nullptr;
  QToolButton* cmdPrint = nullptr;
  QLabel* lblClickToBrowse = nullptr;
  platform::com::Object ShareContainer;

  void cmdAddShare_Click();
  void cmdDeleteShare_Click();
  void cmdEditShare_Click();
  void lvwShares_DblClick();

  // The share editor that Add or Edit opened last (tests drive it).
  QPointer<QDialog> lastEditor;

private:
  ComputerWindowRequest request_;
  QString computer_;
  QString domain_;
  QString domainController_;
  bool viewingDomain_ = false;
  QString itemKey_;
  bool customList_ = false;
  QHash<QString, platform::com::Object> shareObjects_;   // by upper-cased name
  frmShares* self_ = nullptr;
};
