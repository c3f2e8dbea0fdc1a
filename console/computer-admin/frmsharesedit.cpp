/*
 * Builds the share editor's window and fills it with the share's name, path, comment, user limit
 * and rights, and with the accounts that can be given rights. InitFileShareInfo says which share
 * is edited and has to run before InitForm, which reads it while loading. InitForm then fills the
 * domain list, works out kind_, loads the share and lists the accounts; choosing another domain
 * repeats the kind and account steps. Accounts reach the rights list through cmdAdd_Click, while a
 * row loaded with a SID carries a tag that rightsRows reads back.
 */
#include "console/computer-admin/frmsharesedit.h"

#include "console/computer-admin/adminnetx.h"
#include "console/computer-admin/adminwidgets.h"
#include "console/computer-admin/frmshares.h"
#include "console/computer-admin/reportlist.h"
#include "console/directory/domainlookup.h"
#include "console/main-window/imagelists.h"

#include "console/core/domaincontext.h"
#include "console/directory/trusts.h"
#include "platform/adsi/adsi.h"
#include "platform/com/error.h"
#include "platform/net/shares.h"
#include "platform/security/acl.h"
#include "platform/ui/ui.h"
#include "console/core/formbuilder.h"
#include "console/core/texthelpers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace com = platform::com;
namespace sec = platform::security;
namespace ui = platform::ui;

namespace {

// Positions in the imglstSmall image list, so they have to follow any change to the order of its
// pictures.
constexpr int kUserPicture = 2, kGlobalPicture = 3, kLocalPicture = 4, kWellKnownPicture = 13, kRightsPicture = 14;
// The user limits a server takes besides "no limit".
constexpr qint32 kMaxUserLimit = qint32(platform::net::kMaxShareUses);

// Runs the events already queued, so the window repaints during a long listing. User input is
// among them, so a slot of this dialog can run before the call returns.
void doEvents() { QCoreApplication::processEvents(); }

}  // namespace

// The texts must match the items of lstPermissions letter for letter. "Special" and the "Deny "
// texts give 0, so a row showing one of them cannot be rebuilt from its text and depends on the
// mask in its tag.
qint32 frmSharesEdit::maskOf(const QString& permission) {
  if (permission == QLatin1String("Read")) return 0x1200A9;
  if (permission == QLatin1String("Change")) return 0x1301BF;
  if (permission == QLatin1String("Full Control")) return 0x10000000;
  return 0;
}

frmSharesEdit::frmSharesEdit(QWidget* parent) : QDialog(parent) {
  adminwidgets::setUpWindow(*this, QStringLiteral("frmSharesEdit"));
  buildSurface();
}

frmSharesEdit::~frmSharesEdit() = default;

// Creates and fills the widgets first and connects them last, so that setting the range and adding
// the permission items runs no slot.
void frmSharesEdit::buildSurface() {
  auto* grid = new QGridLayout(this);
  txtShareName = form::text(this, QStringLiteral("txtShareName"), QStringLiteral("Share Name"));
  txtShareName->setMaxLength(platform::net::kMaxShareName);
  txtSharePath = form::text(this, QStringLiteral("txtSharePath"), QStringLiteral("Share Path"));
  txtComment = form::text(this, QStringLiteral("txtComment"), QStringLiteral("Comment"));
  txtUserLimit = form::text(this, QStringLiteral("txtUserLimit"), QStringLiteral("User Limit"));
  udUserLimit = new QSpinBox(this);
  udUserLimit->setObjectName(QStringLiteral("udUserLimit"));
  udUserLimit->setAccessibleName(QStringLiteral("User limit up-down"));
  udUserLimit->setRange(0, kMaxUserLimit);
  udUserLimit->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  optUserLimit[0] = form::option(this, QStringLiteral("optUserLimit"), 0, QStringLiteral("&Set Limit"));
  optUserLimit[1] = form::option(this, QStringLiteral("optUserLimit"), 1, QStringLiteral("&Max Users"));
  grid->addWidget(form::label(this, QStringLiteral("Share &Name:"), txtShareName), 0, 0);
  grid->addWidget(txtShareName, 0, 1, 1, 3);
  grid->addWidget(form::label(this, QStringLiteral("Share &Path:"), txtSharePath), 1, 0);
  grid->addWidget(txtSharePath, 1, 1, 1, 3);
  grid->addWidget(form::label(this, QStringLiteral("&Comment:"), txtComment), 2, 0);
  grid->addWidget(txtComment, 2, 1, 1, 3);
  grid->addWidget(form::label(this, QStringLiteral("&User Limit:"), txtUserLimit), 3, 0);
  grid->addWidget(optUserLimit[1], 3, 1);
  grid->addWidget(optUserLimit[0], 3, 2);
  auto* limit = new QHBoxLayout;
  limit->addWidget(txtUserLimit);
  limit->addWidget(udUserLimit);
  grid->addLayout(limit, 3, 3);

  fraWithRights = form::frame(this, QStringLiteral("fraWithRights"), QStringLiteral("Users/Groups with &Rights:"));
  auto* rights = new QVBoxLayout(fraWithRights);
  lvwWithRights = new ReportList(fraWithRights, QStringLiteral("lvwWithRights"), QStringLiteral("Users and groups with rights"),
                                {QStringLiteral("Name"), QStringLiteral("Permissions")});
  lvwWithRights->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lblBuiltInDisclaimer = new QLabel(QStringLiteral("Permissions cannot be set on built-in administrative shares."), fraWithRights);
  lblBuiltInDisclaimer->setObjectName(QStringLiteral("lblBuiltInDisclaimer"));
  lblBuiltInDisclaimer->setWordWrap(true);
  lblBuiltInDisclaimer->hide();
  rights->addWidget(lvwWithRights);
  rights->addWidget(lblBuiltInDisclaimer);
  grid->addWidget(fraWithRights, 4, 0, 1, 4);

  auto* middle = new QHBoxLayout;
  lstPermissions = new QComboBox(this);
  lstPermissions->setObjectName(QStringLiteral("lstPermissions"));
  lstPermissions->setAccessibleName(QStringLiteral("Permissions"));
  lstPermissions->addItems({QStringLiteral("Change"), QStringLiteral("Full Control"), QStringLiteral("Read")});
  cmdAdd = new QToolButton(this);
  cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
  cmdAdd->setToolTip(QStringLiteral("Add a User/Group"));
  cmdAdd->setAccessibleName(QStringLiteral("Add a User/Group"));
  cmdAdd->setText(QStringLiteral("Add"));
  cmdAdd->setIcon(QIcon::fromTheme(QStringLiteral("go-up")));
  cmdRemove = new QToolButton(this);
  cmdRemove->setObjectName(QStringLiteral("cmdRemove"));
  cmdRemove->setToolTip(QStringLiteral("Delete from Access Rights list"));
  cmdRemove->setAccessibleName(QStringLiteral("Delete from Access Rights list"));
  cmdRemove->setText(QStringLiteral("Remove"));
  cmdRemove->setIcon(QIcon::fromTheme(QStringLiteral("go-down")));
  for (QToolButton* b : {cmdAdd, cmdRemove}) {
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setFocusPolicy(Qt::StrongFocus);
  }
  lstDomains = new QComboBox(this);
  lstDomains->setObjectName(QStringLiteral("lstDomains"));
  lstDomains->setAccessibleName(QStringLiteral("Domain/Computer"));
  middle->addWidget(form::label(this, QStringLiteral("P&ermissions:"), lstPermissions));
  middle->addWidget(lstPermissions);
  middle->addWidget(cmdAdd);
  middle->addWidget(cmdRemove);
  middle->addWidget(form::label(this, QStringLiteral("&Domain/Computer:"), lstDomains));
  middle->addWidget(lstDomains, 1);
  grid->addLayout(middle, 5, 0, 1, 4);

  fraDomainUserGroups = form::frame(this, QStringLiteral("fraDomainUserGroups"), QString());
  auto* accounts = new QVBoxLayout(fraDomainUserGroups);
  lvwDomainGroupsUsers = new ReportList(fraDomainUserGroups, QStringLiteral("lvwDomainGroupsUsers"),
                                       QStringLiteral("Users and groups to choose from"), {QStringLiteral("Groups")});
  lvwDomainGroupsUsers->setSelectionMode(QAbstractItemView::ExtendedSelection);
  accounts->addWidget(lvwDomainGroupsUsers);
  grid->addWidget(fraDomainUserGroups, 6, 0, 1, 4);

  auto* buttons = new QHBoxLayout;
  cmdSubmit = form::button(this, QStringLiteral("cmdSubmit"), QStringLiteral("Submit"));
  cmdSubmit->setDefault(true);
  cmdCancel = form::button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
  buttons->addStretch();
  buttons->addWidget(cmdSubmit);
  buttons->addWidget(cmdCancel);
  grid->addLayout(buttons, 7, 0, 1, 4);

  // The filter sees the focus and key events of both lists before they do; rightsHadFocus_ and the
  // Delete key depend on it.
  lvwWithRights->installEventFilter(this);
  lvwDomainGroupsUsers->installEventFilter(this);
  connect(cmdAdd, &QToolButton::clicked, this, &frmSharesEdit::cmdAdd_Click);
  connect(cmdRemove, &QToolButton::clicked, this, &frmSharesEdit::cmdRemove_Click);
  // activated fires for a choice by the user only, so InitForm's setCurrentIndex changes no rights
  // row. currentIndexChanged, used for the domains, also fires for changes made in code, which is
  // why fillDomainList raises fillingDomains_.
  connect(lstPermissions, &QComboBox::activated, this, [this] { lstPermissions_Click(); });
  connect(lstDomains, &QComboBox::currentIndexChanged, this, [this] { lstDomains_Click(); });
  // clicked stays silent when code calls setChecked, so showUserLimit can mark "Set Limit" without
  // optUserLimit_Click putting 10 over the loaded limit.
  for (int i = 0; i < 2; ++i) connect(optUserLimit[i], &QRadioButton::clicked, this, [this, i] { optUserLimit_Click(i); });
  // The value goes one way, from the arrows to the text box. The enabled test stops a change of
  // the spin box from writing a number while "Max Users" is chosen.
  connect(udUserLimit, &QSpinBox::valueChanged, this, [this](int v) {
    if (udUserLimit->isEnabled()) txtUserLimit->setText(QString::number(v));
  });
  connect(cmdSubmit, &QPushButton::clicked, this, &frmSharesEdit::cmdSubmit_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmSharesEdit::cmdCancel_Click);
}

// Remembers which of the two lists had the focus last. Opening the permission combo takes the
// focus away, so lstPermissions_Click could not ask the list itself; focus moving to another
// widget leaves the flag alone.
bool frmSharesEdit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == lvwWithRights) rightsHadFocus_ = true;
    else if (watched == lvwDomainGroupsUsers) rightsHadFocus_ = false;
  } else if (event->type() == QEvent::KeyPress && watched == lvwWithRights &&
             static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    cmdRemove_Click();
    // The key is used up here, so the list does not handle Delete a second time.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void frmSharesEdit::InitFileShareInfo(bool IsAdsi, const com::Object& AdsiShare, const QString& BuiltInShare) {
  isAdsi_ = IsAdsi;
  adsiShare_ = AdsiShare;
  builtInShare_ = BuiltInShare;
  oldShareDeleted_ = false;
}

// Keeps its arguments first because the steps after them read the members. When editing, the
// values the share opened with stay in the old... members beside the fields the user changes.
void frmSharesEdit::InitForm(frmSharesEdit* frmShareEdit, frmShares* frmParent, const QString& CurrDomain, const QString& CurrentPDC,
                             const QString& CurrentItem, bool ViewingADomain, bool CreatingShare) {
  self_ = frmShareEdit;
  parent_ = frmParent;
  currDomain_ = CurrDomain;
  currentPDC_ = CurrentPDC;
  computer_ = CurrentItem;
  viewingDomain_ = ViewingADomain;
  creating_ = CreatingShare;
  fillDomainList();
  // CurrentDomain has to be set before fillAccountList, which builds row keys and texts from it.
  // The slot that normally sets it was held back while the list was filled.
  if (lstDomains->count() > 0) CurrentDomain = modMain::StripParenSuffix(lstDomains->itemText(0));
  workOutSourceKind();
  fraDomainUserGroups->setTitle(QStringLiteral("Users and Groups from ") + CurrentDomain + QStringLiteral(":"));
  fraDomainUserGroups->setAccessibleName(fraDomainUserGroups->title());
  setWindowTitle(creating_ ? QStringLiteral("Create a New Share") : QStringLiteral("Edit Share"));
  if (creating_) {
    // A new share starts without a limit, so both number inputs stay disabled until "Set Limit" is
    // clicked.
    optUserLimit[1]->setChecked(true);
    txtUserLimit->setEnabled(false);
    udUserLimit->setEnabled(false);
  } else {
    qint32 limit = -1;
    if (isAdsi_) {
      try {
        oldName_ = adsiShare_.get("Name").toString();
        oldPath_ = adsiShare_.get("Path").toString();
        oldComment_ = adsiShare_.get("Description").toString();
      } catch (const com::Error&) {
        // A share gone since the list was filled opens empty; Submit then creates it anew.
      }
      setPermissionControls(true);
    } else {
      // A share without a directory object is known by name only, so its path and comment are
      // asked from the computer.
      oldName_ = builtInShare_;
      adminnetx::GetSharePath(computer_, oldName_, oldPath_);
      adminnetx::GetShareComment(computer_, oldName_, oldComment_);
      setPermissionControls(false);
    }
    txtShareName->setText(oldName_);
    txtSharePath->setText(oldPath_);
    txtComment->setText(oldComment_);
    // A limit of -1 means none. It is set again on failure so that oldUserLimit_ does not depend
    // on what the failed call left in the variable.
    if (adminnetx::GetShareUserLimit(computer_, oldName_, limit)) showUserLimit(limit);
    else limit = -1;
    oldUserLimit_ = limit;
    // loadRights builds the object's name from oldName_, so it comes after the name is known. The
    // snapshot goes through rightsRows, which gives the old entries the same form as those read
    // from the list later.
    loadRights();
    oldEntries_ = rightsRows();
  }
  fillAccountList();
  lstPermissions->setCurrentIndex(0);
  if (parent_) adminwidgets::centreOn(*this, parent_);
}

// Switches everything that edits rights on or off together, and shows the disclaimer in place of
// the rights list when off.
void frmSharesEdit::setPermissionControls(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{fraWithRights, fraDomainUserGroups, cmdAdd, cmdRemove, lstPermissions, lstDomains})
    w->setEnabled(on);
  // The list needs its own switch: its frame is enabled again below for the disclaimer, and a list
  // disabled only through the frame would come back with it.
  lvwWithRights->setEnabled(on);
  lvwWithRights->setVisible(on);
  lvwDomainGroupsUsers->setEnabled(on);
  lvwDomainGroupsUsers->setVisible(on);
  lblBuiltInDisclaimer->setVisible(!on);
  lblBuiltInDisclaimer->setEnabled(!on);
  if (!on) fraWithRights->setEnabled(true);   // the disclaimer stays readable
}

// Shows a loaded limit, where -1 selects "Max Users" and any other value, 0 included, selects "Set
// Limit".
void frmSharesEdit::showUserLimit(qint32 limit) {
  const bool none = limit == -1;
  optUserLimit[none ? 1 : 0]->setChecked(true);
  txtUserLimit->setEnabled(!none);
  udUserLimit->setEnabled(!none);
  if (!none) {
    txtUserLimit->setText(QString::number(limit));
    // The spin box holds only 0 to kMaxUserLimit, while the text box shows the limit as loaded.
    // With its signals on, a value cut to that range would be copied over the text.
    udUserLimit->blockSignals(true);
    udUserLimit->setValue(qBound(0, limit, kMaxUserLimit));
    udUserLimit->blockSignals(false);
  }
}

namespace {

// The permission text a loaded entry shows: one of the three for their masks,
// "Special" for any other, "Deny " before either for a denying entry.
QString shownPermission(quint32 mask, bool deny) {
  // For example, mask 0x1301BF gives "Change", or "Deny Change" for a denying entry. Two masks
  // read as "Full Control": 0x10000000, which maskOf returns, and 0x1F01FF.
  QString word = QStringLiteral("Special");
  if (mask == 0x1200A9) word = QStringLiteral("Read");
  else if (mask == 0x1301BF) word = QStringLiteral("Change");
  else if (mask == 0x1F01FF || mask == 0x10000000) word = QStringLiteral("Full Control");
  return deny ? QStringLiteral("Deny ") + word : word;
}

// The three key names are the ones rightsRows looks up; a key renamed in one place only would read
// back as an empty SID, 0 or false.
QVariant tagOf(const ShareRight& right) {
  return QVariantMap{{QStringLiteral("sid"), right.sid}, {QStringLiteral("mask"), right.mask}, {QStringLiteral("deny"), right.deny}};
}

}  // namespace

// Pairs two readings of the same list by position: the walk gives the account names, and the entry
// at the same index gives SID, mask and type. Both must therefore keep the list's order.
void frmSharesEdit::loadRights() {
  const QString server = QStringLiteral("\\\\") + computer_;
  const QString object = server + QLatin1Char('\\') + oldName_;
  // The control's walk names the accounts, entry by entry in the list's
  // order, but tells neither denying entries nor other masks: those come
  // from the list itself, read beside it.
  std::optional<sec::Acl> dacl;
  // When the list cannot be read, aces stays empty and the rows keep the walk's own permission
  // text, without a tag.
  if (sec::GetNamedSecurityInfo(object, sec::SE_LMSHARE, sec::DACL_SECURITY_INFORMATION, dacl) != platform::ERROR_SUCCESS) dacl.reset();
  const std::vector<sec::Ace> aces = dacl ? dacl->aces : std::vector<sec::Ace>();
  QString account, permission;
  size_t index = 0;
  bool more = adminnetx::GetAccessControlEntries(server, object, account, permission, 1);
  while (more) {
    ShareRight right;
    // Cuts "NT AUTHORITY" and its backslash, 12 + 1 characters: "NT AUTHORITY\SYSTEM" becomes
    // "SYSTEM".
    right.account = account.contains(QLatin1String("NT AUTHORITY")) ? account.mid(13) : account;
    right.permission = permission.isEmpty() ? QStringLiteral("Special") : permission;
    if (index < aces.size()) {
      const sec::Ace& ace = aces[index];
      right.sid = ace.sid.toString();
      right.mask = ace.mask;
      right.deny = ace.type == sec::ACCESS_DENIED_ACE_TYPE;
      right.permission = shownPermission(right.mask, right.deny);
    }
    // Counts every entry the walk delivers, whether or not a matching one was found, or later rows
    // would get the SID and mask of a neighbour.
    ++index;
    const int row = lvwWithRights->addRow(QString(), {right.account, right.permission}, imglstSmall().icon(kRightsPicture));
    if (!right.sid.isEmpty()) lvwWithRights->setTag(row, tagOf(right));
    // Each entry starts with no permission text, so one with a mask the walk
    // does not name does not take the previous entry's text.
    account.clear();
    permission.clear();
    more = adminnetx::GetAccessControlEntries(server, object, account, permission, 0);
  }
}

// Reads the list back in row order. A row without a tag, either added by hand or given a
// permission since loading, yields an empty sid, mask 0 and deny false, which leaves its
// permission text as the only statement of its rights.
QList<ShareRight> frmSharesEdit::rightsRows() const {
  QList<ShareRight> rows;
  for (int r = 0; r < lvwWithRights->rowCount(); ++r) {
    ShareRight right;
    right.account = lvwWithRights->text(r, 0);
    right.permission = lvwWithRights->text(r, 1);
    const QVariantMap loaded = lvwWithRights->tag(r).toMap();
    right.sid = loaded.value(QStringLiteral("sid")).toString();
    right.mask = loaded.value(QStringLiteral("mask")).toUInt();
    right.deny = loaded.value(QStringLiteral("deny")).toBool();
    rows << right;
  }
  return rows;
}

// Clearing the combo and choosing its first entry both fire currentIndexChanged. The flag keeps
// lstDomains_Click from listing accounts before InitForm has set CurrentDomain and kind_.
void frmSharesEdit::fillDomainList() {
  fillingDomains_ = true;
  lstDomains->clear();
  if (viewingDomain_) {
    modMain::FillTrustedDomainsCombo(computer_, *lstDomains, true);
    // The first entry must name the viewed domain or the computer. With currDomain_ "SALES" and a
    // first entry "HR", the entry is replaced by the computer's name in capitals.
    if (lstDomains->count() > 0 && !lstDomains->itemText(0).contains(currDomain_, Qt::CaseInsensitive) &&
        lstDomains->itemText(0).compare(computer_, Qt::CaseInsensitive) != 0)
      lstDomains->setItemText(0, computer_.toUpper());
  } else {
    lstDomains->addItem(computer_);
  }
  if (lstDomains->count() > 0) lstDomains->setCurrentIndex(0);
  fillingDomains_ = false;
}

QString frmSharesEdit::chosenName() const {
  return lstDomains->currentIndex() < 0 ? QString() : modMain::StripParenSuffix(lstDomains->currentText());
}

// Sets kind_ from the chosen source: 1 for the computer's own accounts, 2 for a domain whose PDC
// is this computer or whose EnumServers listing contains it, 3 for any other domain.
// fillAccountList and cmdAdd_Click both branch on it.
void frmSharesEdit::workOutSourceKind() {
  const QString chosen = chosenName();
  if (!viewingDomain_ || lstDomains->currentIndex() < 0 || chosen == computer_) {
    kind_ = 1;
    return;
  }
  if (modMain::GetDomainPDC(chosen) == QStringLiteral("\\\\") + computer_) {
    kind_ = 2;
    return;
  }
  QString name;
  bool more = adminnetx::EnumServers(chosen, name, 16, 1);
  for (;;) {
    // The name is tested before more, because the call that returns false can still deliver a last
    // name.
    if (name == computer_) {
      kind_ = 2;
      return;
    }
    if (!more) break;
    more = adminnetx::EnumServers(chosen, name, 16, 0);
  }
  kind_ = 3;
}

// Appends users, then groups, then well-known accounts to the list. It does not empty the list,
// and it relies on CurrentDomain and kind_ matching the chosen entry.
void frmSharesEdit::fillAccountList() {
  const QString chosen = chosenName();
  const QString pdc = modMain::GetDomainPDC(chosen);
  // One listing through an iterator: every name delivered, the one with the
  // final false included; a key already listed ends the listing.
  const auto listing = [&](const std::function<bool(const QString&, QString&, qint32)>& next, const QString& server,
                           const std::function<void(const QString&)>& add, bool skipNone) {
    QString name;
    // The last argument is 1 to start a listing and 0 to go on with it.
    bool more = next(server, name, 1);
    if (!more) {
      if (!name.isEmpty() && !(skipNone && name == QLatin1String("None"))) add(name);
      return;
    }
    for (;;) {
      doEvents();
      // addKeyed adds nothing for a key already present, so an unchanged row count reveals a
      // repeated name. Stopping there keeps an iterator that repeats itself from looping forever.
      const int before = lvwDomainGroupsUsers->rowCount();
      add(name);
      if (lvwDomainGroupsUsers->rowCount() == before) return;
      if (!more) return;
      more = next(server, name, 0);
    }
  };
  const auto addKeyed = [&](const QString& key, const QString& text, int picture) {
    if (lvwDomainGroupsUsers->rowOfKey(key) < 0) lvwDomainGroupsUsers->addRow(key, {text}, imglstSmall().icon(picture));
  };
  const QString userServer = CurrentDomain.compare(computer_, Qt::CaseInsensitive) == 0 ? QStringLiteral("\\\\") + CurrentDomain : pdc;
  listing(adminnetx::EnumUsers, userServer, [&](const QString& n) {
    addKeyed(QStringLiteral("WinNT://") + CurrentDomain + QLatin1Char('/') + n, n, kUserPicture);
  }, false);
  const bool own = chosen == computer_;
  const QString groupServer = own ? QStringLiteral("\\\\") + computer_ : pdc;
  // Local groups are listed for the computer itself and for a domain it serves, but not for kind
  // 3.
  if (kind_ != 3)
    listing(adminnetx::EnumLocalGroups, groupServer, [&](const QString& n) {
      addKeyed(QStringLiteral("WinNT://") + currDomain_ + QLatin1Char('/') + n, CurrentDomain + QLatin1Char('\\') + n, kLocalPicture);
    }, true);
  // Global groups belong to a domain, so the computer's own accounts are listed without them.
  if (!own)
    listing(adminnetx::EnumGlobalGroups, groupServer, [&](const QString& n) {
      addKeyed(QStringLiteral("WinNT://") + currDomain_ + QLatin1Char('/') + n, CurrentDomain + QLatin1Char('\\') + n, kGlobalPicture);
    }, true);
  QList<QPair<qint32, qint32>> wellKnown;   // authority, sub-authority
  // Authority 5 gives 19 pairs; 5-5 is left out because in Windows it is only the prefix of logon
  // session SIDs, not an account. The next loop adds 1-0, 2-0, 3-0 and 3-1 to 3-3, which makes 25
  // lookups.
  for (qint32 sub = 1; sub <= 20; ++sub)
    if (sub != 5) wellKnown << qMakePair(5, sub);
  for (qint32 n = 1; n <= 3; ++n) wellKnown << qMakePair(n, 0) << qMakePair(3, n);
  for (const auto& [authority, sub] : wellKnown) {
    QString account;
    // The server turns each SID into its own name for the account, so the names fit its language.
    // One that does not resolve is skipped, and the name serves as key, so it is listed once.
    if (adminnetx::GetNameFromSid(groupServer, account, authority, {sub})) addKeyed(account, account, kWellKnownPicture);
  }
  if (lvwDomainGroupsUsers->rowCount() > 0) lvwDomainGroupsUsers->selectRow(0);
}

// Rebuilds the account list for the newly chosen source. The list is hidden meanwhile, and
// doEvents lets that and the wait cursor show before the slow calls start.
void frmSharesEdit::lstDomains_Click() {
  if (fillingDomains_) return;
  CurrentDomain = chosenName();
  setCursor(Qt::WaitCursor);
  lvwDomainGroupsUsers->hide();
  doEvents();
  workOutSourceKind();
  // The old rows must go first: a key left over from them would end the new listing early.
  lvwDomainGroupsUsers->clear();
  fillAccountList();
  fraDomainUserGroups->setTitle(QStringLiteral("Users and Groups from ") + CurrentDomain + QStringLiteral(":"));
  fraDomainUserGroups->setAccessibleName(fraDomainUserGroups->title());
  lvwDomainGroupsUsers->show();
  unsetCursor();
  doEvents();
}

// Copies the selected accounts to the rights list with the permission currently chosen. The new
// rows get no tag, so rightsRows reports them by their text.
void frmSharesEdit::cmdAdd_Click() {
  const QList<int> rows = lvwDomainGroupsUsers->selectedRows();
  const QString chosen = chosenName();
  for (int row : rows) {
    const QString text = lvwDomainGroupsUsers->text(row);
    // Group rows read "SALES\Editors" and user rows just "anna"; the lookup takes the part after
    // the backslash.
    const qsizetype slash = text.indexOf(QLatin1Char('\\'));
    const QString account = slash < 0 ? text : text.mid(slash + 1);
    setCursor(Qt::WaitCursor);
    QString domain, sid;
    const QString server = chosen != computer_ ? modMain::GetDomainPDC(chosen) : QStringLiteral("\\\\") + computer_;
    const bool found = adminnetx::GetSIDFromName(server, account, domain, sid);
    unsetCursor();
    // An account that does not resolve ends the whole action; rows added before it stay. A key
    // already in the rights list does the same below.
    if (!found) return;
    QString rowText = account;
    // Accounts of NT AUTHORITY, or without a domain, are shown bare. Others get the domain the
    // lookup returned, except for kind 3, where the chosen domain's name is used.
    if (domain != QLatin1String("NT AUTHORITY") && !domain.isEmpty())
      rowText = (kind_ == 3 ? chosen : domain) + QLatin1Char('\\') + account;
    const QString key = lvwDomainGroupsUsers->key(row);
    if (lvwWithRights->rowOfKey(key) >= 0) return;
    lvwWithRights->addRow(key, {rowText, lstPermissions->currentText()}, imglstSmall().icon(kRightsPicture));
  }
}

void frmSharesEdit::cmdRemove_Click() {
  const QList<int> rows = lvwWithRights->selectedRows();
  // Goes from the last selected row to the first, so that with rows in ascending order a removal
  // does not shift the ones still to come.
  for (auto it = rows.crbegin(); it != rows.crend(); ++it) lvwWithRights->removeRow(*it);
}

void frmSharesEdit::lstPermissions_Click() {
  // When the account list had the focus last, the choice is only meant for the next Add and leaves
  // existing rows alone.
  if (lvwWithRights->rowCount() == 0 || !rightsHadFocus_) return;
  // A row given a permission is written with it, allowing, whatever it was loaded as.
  for (int row : lvwWithRights->selectedRows()) {
    lvwWithRights->setText(row, 1, lstPermissions->currentText());
    // Without the tag, rightsRows no longer returns the loaded SID, mask and deny flag, so the new
    // text counts.
    lvwWithRights->setTag(row, QVariant());
  }
}

void frmSharesEdit::optUserLimit_Click(int Index) {
  const bool set = Index == 0;
  // The spin box has to be enabled before setValue, because its slot copies the number only while
  // it is enabled.
  txtUserLimit->setEnabled(set);
  udUserLimit->setEnabled(set);
  if (set) {
    udUserLimit->setValue(10);
    // A spin box already at 10 sends no valueChanged, so the text is set here as well.
    txtUserLimit->setText(QStringLiteral("10"));
  } else {
    txtUserLimit->clear();
  }
}
