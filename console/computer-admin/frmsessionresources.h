// The sessions and open resources window: either the user sessions of one
// computer's server service (who, from where, connected and idle for how
// long) or the files and named pipes its clients hold open; ends one
// selected session or resource, or all of them. No message is shown.
#pragma once

#include "console/main-window/computerwindows.h"

#include "platform/com/object.h"

#include <QDialog>
#include <QList>

class ReportList;
class QPushButton;

class frmSessionResources : public QDialog {
  Q_OBJECT

public:
  explicit frmSessionResources(const ComputerWindowRequest& request, QWidget* parent = nullptr);
  ~frmSessionResources() override;

  void InitForm(frmSessionResources* frmSession, bool FocusOnSessions);

  ReportList* lvwSessions = nullptr;
  QPushButton* cmdEndSession = nullptr;
  QPushButton* cmdEndAllSessions = nullptr;
  QPushButton* cmdRefresh = nullptr;
  QPushButton* cmdClose = nullptr;

  void FillList();
  void cmdEndSession_Click();
  void cmdEndAllSessions_Click();
  void lvwSessions_ColumnClick(int column);
  bool focusOnSessions() const { return sessions_; }

private:
  void SetColumns();
  platform::com::Object serverObject() const;
  QList<platform::com::Object> currentObjects(const platform::com::Object& server) const;
  void endOne(const platform::com::Object& server, const platform::com::Object& item);

  ComputerWindowRequest request_;
  QString computer_;
  QString serverPath_;
  bool sessions_ = true;
  QList<platform::com::Object> listed_;
  int sortOrder_ = 0;
  frmSessionResources* self_ = nullptr;
};
