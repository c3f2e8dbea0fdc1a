// The computer listings the category chooser and the toggle run: the browse
// list by server type and the computers one can manage one by one. The
// custom computer list, the computer accounts and the organizational-unit
// tree keep the least form that lets the chooser go on (an empty list with
// its count) until the main window's commands are built.
#include "main-window/frmmain.h"

#include "directory/domaincontext.h"
#include "startup-settings/consolecontext.h"
#include "main-window/imagelists.h"
#include "platform/com/error.h"

#include <QComboBox>
#include <QSet>
#include <QTreeWidget>

namespace com = platform::com;

namespace {

// Every name of a browse-list enumeration, the one that comes with FALSE included.
QStringList browseList(const com::Object& NetX, const QString& domain, qint32 bits) {
  QStringList names;
  try {
    QString name;
    bool more = netx::EnumServers(NetX, domain, name, bits, 1);
    if (!name.isEmpty()) names << name;
    while (more) {
      name.clear();
      more = netx::EnumServers(NetX, domain, name, bits, 0);
      if (!name.isEmpty()) names << name;
    }
  } catch (const com::Error&) {
    // The list ends at the names read so far.
  }
  return names;
}

QString computerCount(int count) { return QString::number(count) + QStringLiteral(" computer(s)"); }

}  // namespace

void frmMain::ListServersByType(const QString& DomainName, qint32 ServerType) {
  BeginListing(QStringLiteral("Listing computers from ") + DomainName + QStringLiteral(".  Please wait..."));
  lstViewNetItems->setSorted(false);
  lstViewNetItems->clear();
  lstViewNetItems->setView(ListViewMode::List);
  lstViewNetItems->clearColumns();
  int count = 0;
  const int icon = ServerType == 8192 ? ObjectKind::compview95 : ObjectKind::computer;
  for (const QString& name : browseList(NetX, DomainName, ServerType))
    if (lstViewNetItems->add({name, QStringLiteral("WinNT://") + DomainName + QLatin1Char('/') + name, icon, {}})) ++count;
  EndListing(computerCount(count));
}

void frmMain::MarkComputerKinds(const QString& DomainName) {
  ShowMainHourglass();
  QSet<QString> win9x;
  for (const QString& name : browseList(NetX, DomainName, 8192)) win9x.insert(name.toUpper());
  for (int row = 0; row < lstViewNetItems->count(); ++row) {
    if (!win9x.contains(lstViewNetItems->item(row).text.toUpper())) continue;
    lstViewNetItems->item(row).smallIcon = ObjectKind::compview95;
    lstViewNetItems->itemChanged(row);
  }
  HideMainHourglass();
}

// The empty form of a computer listing that this window does not fill yet.
namespace {

void emptyComputerListing(frmMain& w) {
  w.lstViewNetItems->setSorted(false);
  w.lstViewNetItems->clear();
  w.lstViewNetItems->setView(ListViewMode::List);
  w.lstViewNetItems->clearColumns();
  w.SetStatusText(QString(), false);
  w.SetStatusCount(computerCount(0));
}

}  // namespace

void frmMain::ListCustomComputers() { emptyComputerListing(*this); }

void frmMain::ListComputerAccountsByPath(const QString&) { emptyComputerListing(*this); }

void frmMain::RefreshMachineAccounts(const QString&) { emptyComputerListing(*this); }

void frmMain::InitializeOUTree(const QString&) {
  tvMain->clear();
  LastContainerOpened.clear();
  lstViewNetItems->clear();
}

void frmMain::FillMachineModeDomainList() {
  lstDomains->clear();
  QStringList names = browseList(NetX, console().domain.SingleComputerDomain, 0x1000);
  names.sort(Qt::CaseInsensitive);
  names.removeDuplicates();
  lstDomains->addItems(names);
}
