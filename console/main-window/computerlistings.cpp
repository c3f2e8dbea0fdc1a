// The computer listings the category chooser and the toggle run: the browse
// list by server type, the domain's computer objects, its computer accounts
// (from the directory or the WinNT container), the marks of Windows 95/98/ME
// machines and of the administered unit's computers, and the computers one
// can manage one by one.
#include "console/main-window/frmmain.h"

#include "console/core/consolecontext.h"
#include "console/directory/domainlookup.h"
#include "console/directory/directorysearch.h"
#include "console/main-window/imagelists.h"
#include "platform/com/automation.h"
#include "platform/com/error.h"

#include <QComboBox>
#include <QSet>

namespace com = platform::com;

namespace {

constexpr qint32 kWfw = 0x2000, kDomainCtrl = 0x8, kBackupCtrl = 0x10, kNT = 0x1000;

// Every name of a browse-list enumeration, the one that comes with FALSE
// included; between() runs before every later call.
QStringList browseList(const com::Object& NetX, const QString& domain, qint32 bits, const std::function<void()>& between = {}) {
  QStringList names;
  try {
    QString name;
    bool more = netx::EnumServers(NetX, domain, name, bits, 1);
    if (!name.isEmpty()) names << name;
    while (more) {
      if (between) between();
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

// Gives every listed item whose text is one of names (compared in capitals)
// the image; each name marks at most one item.
void markItems(ObjectListModel& list, QSet<QString> names, int image) {
  for (int row = 0; row < list.count() && !names.isEmpty(); ++row) {
    const QString text = list.item(row).text.toUpper();
    if (!names.remove(text)) continue;
    list.item(row).smallIcon = image;
    list.itemChanged(row);
  }
}

// The children of class "computer" of a WinNT container, each handed to
// add(name, ADsPath); the number of children visited.
int forEachComputerObject(const QString& containerPath, const std::function<void(const QString&, const QString&)>& add) {
  int visited = 0;
  try {
    const com::Object container = com::GetObject(containerPath);
    container.put("Filter", QVariantList{QStringLiteral("computer")});
    for (const QVariant& child : container.call("NewEnum").toList()) {
      ++visited;
      try {
        const com::Object o = child.value<com::Object>();
        add(o.get("Name").toString(), o.get("ADsPath").toString());
      } catch (const com::Error&) {
        // A child that cannot be read is skipped, and still counted.
      }
    }
  } catch (const com::Error&) {
    // A container that cannot be bound lists nothing.
  }
  return visited;
}

// The start of a computer listing: its text, an empty list of names only, unsorted.
void beginNameListing(frmMain& w, ObjectListModel& items, const QString& statusText) {
  w.beginListing(statusText);
  items.setSorted(false);
  items.clear();
  items.setView(ListViewMode::List);
  items.clearColumns();
}

QString computerAccountQuery(const QString& base) {
  return base + QStringLiteral(">;(objectClass=computer);name,cn,distinguishedName,adsPath,canonicalName;subtree");
}

}  // namespace

void frmMain::ListServersByType(const QString& DomainName, qint32 ServerType) {
  beginNameListing(*this, *lstViewNetItems, QStringLiteral("Listing computers from ") + DomainName + QStringLiteral(".  Please wait..."));
  int count = 0;
  const int icon = ServerType == kWfw ? ObjectKind::compview95 : ObjectKind::computer;
  for (const QString& name : browseList(NetX, DomainName, ServerType, [this] { doEventsPeriodically(); }))
    if (lstViewNetItems->add({name, QStringLiteral("WinNT://") + DomainName + QLatin1Char('/') + name, icon, {}})) ++count;
  endListing(computerCount(count));
}

void frmMain::ListComputerAccountsByPath(const QString& DomainName) {
  beginNameListing(*this, *lstViewNetItems, QStringLiteral("Listing computers from ") + DomainName + QStringLiteral(".  Please wait..."));
  const int visited = forEachComputerObject(QStringLiteral("WinNT://") + DomainName, [this](const QString& name, const QString& path) {
    lstViewNetItems->add({name, path, ObjectKind::computer, {}});
  });
  endListing(computerCount(visited));
}

void frmMain::RefreshMachineAccounts(const QString& DomainName) {
  beginNameListing(*this, *lstViewNetItems, QStringLiteral("Listing machine accounts from ") + DomainName + QStringLiteral(".  Please wait..."));
  int visited = 0;
  if (modMain::IsADDomainMode()) {
    lstViewNetItems->setView(ListViewMode::Report);
    addColumns({{"Security Name", "Security Name", 2000, 0.209, ObjectKind::nt},
                {"Active Directory Name", "Active Directory Name", 2505, 0.2618, ObjectKind::ad},
                {"Location", "Location", 4605, 0.4812, ObjectKind::orgunit}});
    lstViewNetItems->setSorted(true);
    lstViewNetItems->setSortKey(0);
    lstViewNetItems->setSortOrder(Qt::AscendingOrder);
    // The search always reads the current domain.
    const QString server = modMain::GetCurrentDomainPDC().mid(2);
    directorysearch::run(computerAccountQuery(directoryBase()), [&](const QVariantList& v) {
      ++visited;
      lstViewNetItems->add({v.value(0).toString(), directorysearch::ldapPath(server, v.value(2).toString()), ObjectKind::compaccount,
                            {v.value(1).toString(), directorysearch::locationText(v.value(4))}});
    });
  } else {
    visited = forEachComputerObject(QStringLiteral("WinNT://") + DomainName, [this](const QString& name, const QString& path) {
      lstViewNetItems->add({name, path, ObjectKind::compaccount, {}});
    });
  }
  endListing(QString::number(visited) + QStringLiteral(" account(s)"));
}

void frmMain::MarkComputerKinds(const QString& DomainName) {
  ShowMainHourglass();
  DoEvents();
  QSet<QString> win9x;
  for (const QString& name : browseList(NetX, DomainName, kWfw)) win9x.insert(name.toUpper());
  markItems(*lstViewNetItems, std::move(win9x), ObjectKind::compview95);

  // The computers of the administered organizational unit; a search that
  // cannot run only leaves them unmarked.
  const qint32 type = console().domain.ConsoleDomainType;
  if ((type == DomainType::Mixed || type == DomainType::Native) && modMain::IsADDomainMode() && modMain::IsSingleOUMode()) {
    QSet<QString> inUnit;
    directorysearch::Session session;
    session.query(computerAccountQuery(QStringLiteral("<") + console().settings.OUPath),
                  [&](const QVariantList& v) { inUnit.insert(v.value(0).toString().toUpper()); });
    markItems(*lstViewNetItems, std::move(inUnit), ObjectKind::compviewou);
  }
  HideMainHourglass();
  DoEvents();
}

void frmMain::FillMachineModeDomainList() {
  const QString domain = console().domain.SingleComputerDomain;
  const QString wanted = GetSelectedItemText().toUpper();
  lstDomains->clear();
  DoEvents();
  const auto between = [this] { doEventsPeriodically(); };

  // The domain's controllers: the primary (the first name of its query) and every backup.
  QSet<QString> controllers;
  try {
    QString pdc;
    netx::EnumServers(NetX, domain, pdc, kDomainCtrl, 1);
    if (!pdc.isEmpty()) controllers.insert(pdc.toUpper());
  } catch (const com::Error&) {
  }
  for (const QString& name : browseList(NetX, domain, kBackupCtrl, between)) controllers.insert(name.toUpper());
  const bool wantedIsController = controllers.contains(wanted);

  // The NT-family computers that are no controllers, the chooser kept sorted.
  const auto addSorted = [this](const QString& entry) {
    int at = 0;
    while (at < lstDomains->count() && QString::compare(lstDomains->itemText(at), entry, Qt::CaseInsensitive) <= 0) ++at;
    lstDomains->insertItem(at, entry);
  };
  bool more = false;
  try {
    QString name;
    more = netx::EnumServers(NetX, domain, name, kNT, 1);
    if (!name.isEmpty() && !controllers.contains(name.toUpper())) addSorted(name);
    if (!more) {
      lstDomains->setCurrentIndex(-1);  // one computer or none: nothing is chosen
      return;
    }
    while (more) {
      between();
      name.clear();
      more = netx::EnumServers(NetX, domain, name, kNT, 0);
      if (!name.isEmpty() && !controllers.contains(name.toUpper())) addSorted(name);
    }
  } catch (const com::Error&) {
    // The chooser keeps the computers read so far.
  }

  if (ViewType != 4 && ViewType != 8 && ViewType != 16) {
    lstDomains->setCurrentIndex(lstDomains->count() > 0 ? 0 : -1);
    return;
  }
  bool found = false;
  for (int i = 0; i < lstDomains->count(); ++i)
    if (lstDomains->itemText(i).toUpper() == wanted) {
      lstDomains->setCurrentIndex(i);
      found = true;
    }
  if (lstDomains->count() > 0 && wantedIsController) {
    lstDomains->setCurrentIndex(0);
  } else if (wanted.isEmpty()) {
    lstDomains->setCurrentIndex(lstDomains->count() > 0 ? 0 : -1);
  } else if (!found && !wantedIsController) {
    addSorted(wanted);
    lstDomains->setCurrentIndex(lstDomains->findText(wanted));
  }
}
