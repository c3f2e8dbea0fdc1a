/*
 * Lists the shares of one computer and opens, adds, edits or deletes them. InitForm copies the
 * request and calls InitFileShareList, which first reads the server service's container and then
 * asks the computer directly for ADMIN$ and single-character names ending in a dollar sign. The
 * key of a row records its source: AS rows have an object in shareObjects_, BI rows have only a
 * name and a path. The edit command chooses by that prefix how to load the editor, so the keys and
 * the object map must be filled together.
 */
#include "console/computer-admin/frmshares.h"

#include "console/computer-admin/adminnetx.h"
#include "console/computer-admin/adminwidgets.h"
#include "console/computer-admin/frmsharesedit.h"
#include "console/computer-admin/reportlist.h"
#include "console/directory/domainlookup.h"

#include "console/core/domaincontext.h"
#include "platform/adsi/adsi.h"
#include "platform/com/error.h"
#include "platform/shell/shell.h"
#include "platform/ui/ui.h"
#include "console/core/consolecontext.h"
#include "console/core/formbuilder.h"
#include "console/core/ostests.h"
#include "console/core/viewflags.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

namespace com = platform::com;
namespace ui = platform::ui;

frmShares::frmShares(const ComputerWindowRequest& request, QWidget* parent) : QDialog(parent), request_(request) {
  adminwidgets::setUpWindow(*this, QStringLiteral("frmShares"));
  auto* column = new QVBoxLayout(this);
  lvwShares = new ReportList(this, QStringLiteral("lvwShares"), QStringLiteral("Shares"), {QStringLiteral("Share Name"), QStringLiteral("Path")});
  lvwShares->rows().setNumericSort(false);   // share names sort as text
  lvwShares->setColumnWidth(0, adminwidgets::twips(2200));
  column->addWidget(lvwShares, 1);
  lblClickToBrowse = new QLabel(QStringLiteral("Double-click any share listed above to open it in Windows Explorer..."), this);
  lblClickToBrowse->setObjectName(QStringLiteral("lblClickToBrowse"));
  column->addWidget(lblClickToBrowse);
  auto* commands = new QHBoxLayout;
  cmdAddShare = form::button(this, QStringLiteral("cmdAddShare"), QStringLiteral("&Add Share"));
  cmdDeleteShare = form::button(this, QStringLiteral("cmdDeleteShare"), QStringLiteral("&Delete Share"));
  cmdEditShare = form::button(this, QStringLiteral("cmdEditShare"), QStringLiteral("&Edit Share"));
  cmdPrint = adminwidgets::reportButton(this, 8);
  cmdClose = form::button(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
  cmdClose->setDefault(true);
  // The element type is spelled out because the report button is not of the same class as the
  // others, and a plain braced list needs a single type.
  for (QWidget* b : std::initializer_list<QWidget*>{cmdAddShare, cmdDeleteShare, cmdEditShare, cmdPrint}) commands->addWidget(b);
  commands->addStretch();
  commands->addWidget(cmdClose);
  column->addLayout(commands);
  connect(cmdAddShare, &QPushButton::clicked, this, &frmShares::cmdAddShare_Click);
  connect(cmdDeleteShare, &QPushButton::clicked, this, &frmShares::cmdDeleteShare_Click);
  connect(cmdEditShare, &QPushButton::clicked, this, &frmShares::cmdEditShare_Click);
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
  connect(lvwShares, &ReportList::rowActivated, this, [this] { lvwShares_DblClick(); });
  resize(adminwidgets::twips(7000), adminwidgets::twips(4800));
}

frmShares::~frmShares() = default;

// The fields are copied before the list is built, since the container path and the direct queries
// both use them.
void frmShares::InitForm(frmShares* frmShare) {
  self_ = frmShare;
  computer_ = request_.computerName();
  domain_ = request_.domain;
  domainController_ = request_.domainController;
  viewingDomain_ = request_.viewingDomain;
  itemKey_ = request_.itemKey;
  customList_ = request_.customList;
  setWindowTitle(QStringLiteral("Shares on \\\\") + computer_);
  adminwidgets::centreOn(*this, request_.owner);
  InitFileShareList();
}

// Rebuilds everything from nothing, and the set of upper-cased names keeps one row per share
// across the sources. If the container cannot be bound, the direct queries below still run and may
// fill the list alone.
void frmShares::InitFileShareList() {
  ShareContainer.release();
  shareObjects_.clear();
  QSet<QString> listed;   // upper-cased names
  lvwShares->clear();
  try {
    ShareContainer = platform::adsi::GetObject(customList_ ? itemKey_ + QStringLiteral("/lanmanserver")
                                                            : QStringLiteral("WinNT://") + domain_ + QLatin1Char('/') + computer_ +
                                                                  QStringLiteral("/lanmanserver"));
    for (const QVariant& child : ShareContainer.call("NewEnum").toList()) {
      try {
        const com::Object share = child.value<com::Object>();
        const QString name = share.get("Name").toString().toUpper();
        // Name and path are both read before anything is stored, so a share that fails here leaves
        // neither a row nor an object behind.
        const QString path = share.get("Path").toString();
        if (listed.contains(name)) continue;
        // Stored under the upper-cased name, which is also the text of the row, so
        // cmdEditShare_Click can look the object up from the list.
        shareObjects_.insert(name, share);
        lvwShares->addRow(QStringLiteral("AS") + name, {name, path});
        listed.insert(name);
      } catch (const com::Error&) {
        // A share that cannot be read is left out.
      }
    }
  } catch (const com::Error&) {
    // A container that cannot be bound lists nothing of its own.
  }
  QString path;
  const QString admin = QStringLiteral("ADMIN$");
  // Asked for by name only if the container did not already give it, so an AS row with its object
  // is preferred to a BI row.
  if (!listed.contains(admin) && adminnetx::GetSharePath(computer_, admin, path)) {
    lvwShares->addRow(QStringLiteral("BI") + admin, {admin, path});
    listed.insert(admin);
  }
  // The codes run from A to z, so both cases of a letter come up. If C$ is listed at code 67, then
  // c$ at code 99 has the same upper-case form and is skipped without another query.
  for (ushort code = 65; code <= 122; ++code) {
    const QString name = QString(QChar(code)) + QLatin1Char('$');
    const QString upper = name.toUpper();
    if (listed.contains(upper)) continue;
    if (!adminnetx::CheckForShare(computer_, name)) continue;
    // Emptied before each query so that the path of an earlier share cannot pass the test below as
    // this one's.
    path.clear();
    if (!adminnetx::GetSharePath(computer_, name, path) || path.isEmpty()) continue;
    lvwShares->addRow(QStringLiteral("BI") + upper, {upper, path});
    listed.insert(upper);
  }
  lvwShares->sortBy(0, Qt::AscendingOrder);
  // Selected after sorting, so that the choice falls on the first row in name order. An empty list
  // selects nothing, and the commands then return early.
  if (lvwShares->rowCount() > 0) lvwShares->selectRow(0);
}

void frmShares::cmdDeleteShare_Click() {
  const int row = lvwShares->selectedRow();
  if (row < 0) return;
  const QString share = lvwShares->text(row);
  if (modMain::ConfirmWarning(QStringLiteral("Are you sure you want to delete share ") + share + QStringLiteral(" on ") + computer_ +
                              QStringLiteral("?")) != ui::vbYes)
    return;
  // A successful delete reads the whole list again, which also moves the selection to the first
  // row; after a failure the rows stay as they are.
  if (adminnetx::DeleteShare(computer_, share)) InitFileShareList();
  else ui::MsgBox(QStringLiteral("Corvana could not delete share ") + share + QStringLiteral("."), ui::vbExclamation);
}

void frmShares::cmdEditShare_Click() {
  const int row = lvwShares->selectedRow();
  if (row < 0) return;
  auto* editor = new frmSharesEdit(this);
  // The editor frees itself when closed, and as a child of this window it also goes when the
  // window is destroyed.
  editor->setAttribute(Qt::WA_DeleteOnClose);
  const QString text = lvwShares->text(row);
  // An AS row hands over its stored object and no name; a BI row has no object, so the editor gets
  // a null one and the share name instead.
  if (lvwShares->key(row).startsWith(QLatin1String("AS"))) editor->InitFileShareInfo(true, shareObjects_.value(text.toUpper()), QString());
  else editor->InitFileShareInfo(false, com::Object(), text);
  QString domain = domain_, controller = domainController_;
  // For a custom list, domain and controller are looked up from the computer itself if the system
  // test passes; otherwise the values of the request are used.
  if (customList_ && modMain::IsWin2000OrLater()) {
    domain = modMain::GetComputerDomainName(computer_);
    controller = modMain::GetComputerDC(computer_);
  }
  editor->InitForm(editor, this, domain, controller, computer_, viewingDomain_, false);
  lastEditor = editor;
  platform::ui::show(*editor);
}

void frmShares::cmdAddShare_Click() {
  auto* editor = new frmSharesEdit(this);
  editor->setAttribute(Qt::WA_DeleteOnClose);
  // The last argument is true here and false when editing. No share details are loaded first, and
  // the domain values of the request are passed unchanged.
  editor->InitForm(editor, this, domain_, domainController_, computer_, viewingDomain_, true);
  lastEditor = editor;
  platform::ui::show(*editor);
}

void frmShares::lvwShares_DblClick() {
  const int row = lvwShares->selectedRow();
  if (row < 0) return;
  // With the setting at 1 a double-click edits the share. With another value it opens the network
  // path, so DATA on PC7 becomes \\PC7\DATA.
  if (console().settings.ShareClickBehavior == 1) {
    cmdEditShare_Click();
    return;
  }
  if (!platform::shell::ShellExecute(QStringLiteral("\\\\") + computer_ + QLatin1Char('\\') + lvwShares->text(row)))
    ui::MsgBox(QStringLiteral("Could not establish a connection to computer \\\\") + computer_, ui::vbExclamation,
               QStringLiteral("Could not connect..."));
}
