// The computer chooser of the user dialog's workstation list: offers the
// computers of a domain (a name may also be typed) and adds the one chosen
// to the calling dialog's list, at most eight names.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class frmUser;
class QComboBox;
class QPushButton;

class frmCompuChooser : public QDialog {
  Q_OBJECT

public:
  explicit frmCompuChooser(QWidget* parent = nullptr);

  // Set before InitForm: only the caption depends on ChoosingDomains;
  // WasListEnabled tells that the caller's list was restricted.
  bool ChoosingDomains = false;
  bool WasListEnabled = false;

  // Lists the computers of DomainName for frmUsr's workstation list.
  void InitForm(const QString& DomainName, frmUser* frmUsr);

  QComboBox* lstComputers = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  void cmdOK_Click();

private:
  QString domainName_;
  QPointer<frmUser> user_;
};
