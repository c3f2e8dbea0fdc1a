/*
 * Lists group policy links in one of two ways, chosen by InitForm. For an OU or domain it reads
 * the target's gPLink attribute and lets the user add and remove links; for a computer or user it
 * shows the policies dirbridge reports and hides the editing buttons. While editing, one list
 * alternates between the existing links and the domain's policies to choose from, and the captions
 * of cmdAdd and cmdRemove tell their handlers which is showing. Each switch goes through
 * ResetLinkList before the list is refilled.
 */
#include "console/ad-editors/frmgpolinks.h"

#include "console/ad-editors/attributes.h"

#include "console/core/formbuilder.h"
#include "console/directory/directorysearch.h"
#include "console/main-window/imagelists.h"

#include "platform/adsi/adsi.h"
#include "platform/adsi/adspath.h"
#include "platform/com/error.h"
#include "platform/ui/ui.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace com = platform::com;
namespace outside = platform::outside;
namespace ui = platform::ui;

namespace {

// Holds a row's identity, apart from its visible text. It is a directory path while links are
// edited or chosen, and the policy name behind an underscore in the read-only list.
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kTextColumn = 0, kLinkedToColumn = 1, kPriorityColumn = 2;
constexpr int kLinkedToTwips = 3500;

// Converts at 15 twips to the pixel with integer division: 3500 twips become 233 pixels.
int pixels(int twips) { return twips / 15; }

// Kind 3 with container "Sales" gives "Linked to Domain Sales". Kind 0 ignores the container, and
// a kind outside 0 to 4 leaves the column empty.
QString linkedToText(qint32 kind, const QString& container) {
  switch (kind) {
    case 0: return QStringLiteral("Unknown Link");
    case 1: return QStringLiteral("Linked to Machine ") + container;
    case 2: return QStringLiteral("Linked to Site ") + container;
    case 3: return QStringLiteral("Linked to Domain ") + container;
    case 4: return QStringLiteral("Linked to OU ") + container;
    default: return QString();
  }
}

void warnOperationFailed(const com::Error& e) {
  ui::MsgBox(QStringLiteral("The GPO operation could not be completed.  The error returned to Corvana was: ") + e.description,
             ui::vbExclamation);
}

}  // namespace

frmGPOLinks::frmGPOLinks(GPOLinksContext context, QWidget* parent) : QDialog(parent), context_(std::move(context)) {
  form::setUpDialog(*this, QStringLiteral("frmGPOLinks"), QStringLiteral("Linked Group Policy Objects"), 0);
  fraGPOLinks = form::frame(this, QStringLiteral("fraGPOLinks"), QString());
  lvGPOs = new QTreeWidget(fraGPOLinks);
  lvGPOs->setObjectName(QStringLiteral("lvGPOs"));
  lvGPOs->setAccessibleName(QStringLiteral("Group policy objects"));
  lvGPOs->setRootIsDecorated(false);
  lvGPOs->setHeaderLabels({QStringLiteral("Display Name"), QStringLiteral("Linked To"), QStringLiteral("Priority")});
  lvGPOs->setColumnWidth(kTextColumn, pixels(2900));
  lvGPOs->setColumnWidth(kLinkedToColumn, pixels(kLinkedToTwips));
  lvGPOs->setColumnHidden(kPriorityColumn, true);
  cmdAdd = form::button(fraGPOLinks, QStringLiteral("cmdAdd"), QStringLiteral("&Add Link"));
  cmdRemove = form::button(fraGPOLinks, QStringLiteral("cmdRemove"), QStringLiteral("&Remove Link"));
  cmdCancel = form::button(fraGPOLinks, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
  cmdClose = form::button(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
  cmdClose->setDefault(true);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {cmdAdd, cmdRemove, cmdCancel}) buttons->addWidget(b);
  buttons->addStretch(1);
  auto* frame = new QVBoxLayout(fraGPOLinks);
  frame->addWidget(lvGPOs);
  frame->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fraGPOLinks);
  layout->addWidget(cmdClose, 0, Qt::AlignRight);

  connect(cmdAdd, &QPushButton::clicked, this, &frmGPOLinks::cmdAdd_Click);
  connect(cmdRemove, &QPushButton::clicked, this, &frmGPOLinks::cmdRemove_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmGPOLinks::cmdCancel_Click);
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

// False comes back only in the read-only case, after the message that no policy is linked. A
// container without links still opens, since links can be added to it.
bool frmGPOLinks::InitForm(bool blnIsOUDomainTarget, bool blnIsComputerTarget, const QString& strTargetDC,
                           const QString& strTargetComputer, const QString& strTargetAdsPath) {
  isOUDomainTarget_ = blnIsOUDomainTarget;
  isComputerTarget_ = blnIsComputerTarget;
  targetDC_ = strTargetDC;
  targetComputer_ = strTargetComputer;
  targetAdsPath_ = strTargetAdsPath;
  if (isOUDomainTarget_) {
    platform::adsi::TryGetObject(targetAdsPath_, target_);
    fraGPOLinks->setTitle(QStringLiteral("&Group Policy Objects Linked to ") + targetName() + QStringLiteral(":"));
    ListContainerLinks();
    return true;
  }
  for (QPushButton* b : {cmdAdd, cmdRemove, cmdCancel}) {
    b->hide();
    b->setEnabled(false);
  }
  fraGPOLinks->setTitle((isComputerTarget_ ? QStringLiteral("&Group Policy Objects Linked To Computer ")
                                           : QStringLiteral("&Group Policy Objects Linked To User ")) +
                        context_.displayName + QStringLiteral(":"));
  qint32 count = 0;
  try {
    count = context_.dirbridge.call("LoadGPOLinks", {targetAdsPath_, targetDC_, targetComputer_, isComputerTarget_ ? 1 : 0}).toInt();
  } catch (const com::Error&) {
    // A failed call counts as no links, so it ends in the same message and the same false result
    // as a count of zero.
    count = 0;
  }
  if (count == 0) {
    ui::MsgBox(QStringLiteral("No Group Policy Objects are linked to ") + context_.displayName + QStringLiteral("."),
               ui::vbExclamation);
    return false;
  }
  ListAppliedPolicies(count);
  return true;
}

QString frmGPOLinks::targetName() const {
  return target_.isNull() ? QString() : adeditors::GetText(target_, QStringLiteral("name")).value_or(QString());
}

void frmGPOLinks::setLinkedToWidth(int twips) {
  lvGPOs->setColumnHidden(kLinkedToColumn, twips == 0);
  if (twips) lvGPOs->setColumnWidth(kLinkedToColumn, pixels(twips));
}

// The key is unique within the list: a second row with the same key is dropped and the first one
// stays. In the read-only list, a policy reported for several containers therefore appears once,
// with the container reported first.
void frmGPOLinks::addRow(const QString& key, const QString& text, const QString& linkedTo, const QString& priority) {
  for (int i = 0; i < lvGPOs->topLevelItemCount(); ++i)
    if (lvGPOs->topLevelItem(i)->data(kTextColumn, kKeyRole).toString() == key) return;
  auto* row = new QTreeWidgetItem({text, linkedTo, priority});
  row->setData(kTextColumn, kKeyRole, key);
  row->setIcon(kTextColumn, imglstSmall().icon(QStringLiteral("gpo")));
  lvGPOs->addTopLevelItem(row);
}

void frmGPOLinks::ListContainerLinks() {
  const std::optional<QString> value = target_.isNull() ? std::nullopt : adeditors::GetText(target_, QStringLiteral("gPLink"));
  const outside::GPLinkValue parsed = outside::ParseGPLink(value.value_or(QString()));
  links_ = parsed.entries;
  const QString linkedTo = QStringLiteral("Linked to ") + targetName();
  for (const outside::GPOLinkEntry& link : links_) {
    com::Object gpo;
    // A link whose policy cannot be opened or has no display name is left out without a message.
    // Parts of the attribute that could not be parsed are reported after the loop.
    if (platform::adsi::TryGetObject(link.Path, gpo) != platform::S_OK) continue;
    const std::optional<QString> name = adeditors::GetText(gpo, QStringLiteral("displayName"));
    if (!name) continue;
    addRow(link.Path, *name, linkedTo, QString::number(link.Options));
  }
  // Sorting is by the hidden priority column, which holds the link options as text, so a row with
  // "2" stands above one with "0".
  lvGPOs->setSortingEnabled(true);
  lvGPOs->sortItems(kPriorityColumn, Qt::DescendingOrder);
  if (parsed.damaged())
    ui::MsgBox(QStringLiteral("Some of the group policy links of ") + targetName() +
                   QStringLiteral(" could not be read and are not listed: ") + parsed.unreadable.join(QStringLiteral(", ")),
               ui::vbExclamation);
}

// Expects the count from LoadGPOLinks and asks the same dirbridge for the entries 0 to count - 1.
// An entry that fails is skipped and the rest are still listed.
void frmGPOLinks::ListAppliedPolicies(qint32 count) {
  for (qint32 i = 0; i < count; ++i) {
    qint32 options = 0, version = 0, kind = 0;
    QString dsPath, fileSysPath, displayName, name, linkPath;
    // The call hands its results back through this list, so the values are read from args by
    // position afterwards: 5 is the display name, 6 the name, 7 the kind and 8 the link path. The
    // locals merely supply starting values, and reordering the list would break the reads below.
    QVariantList args{i, options, version, dsPath, fileSysPath, displayName, name, kind, linkPath};
    try {
      context_.dirbridge.call("GetGPOLink", args);
    } catch (const com::Error&) {
      continue;
    }
    const QString gpoName = args[6].toString();
    linkPath = args[8].toString();
    QString container = QStringLiteral("Unknown");
    if (!linkPath.isEmpty()) {
      com::Object linked;
      const std::optional<QString> n =
          platform::adsi::TryGetObject(linkPath, linked) == platform::S_OK ? adeditors::GetText(linked, QStringLiteral("name")) : std::nullopt;
      // The container is shown by its name when it can be opened and has one, otherwise by its raw
      // path. "Unknown" remains when no path was reported.
      container = n.value_or(linkPath);
    }
    addRow(QStringLiteral("_") + gpoName, args[5].toString(), linkedToText(args[7].toInt(), container), QString());
  }
}

// Prepares for either kind of list. ADSI objects cache their attributes, so the target is released
// and bound again; otherwise the next reading of gPLink could still show the links as they were
// before an add or remove.
void frmGPOLinks::ResetLinkList() {
  lvGPOs->setSortingEnabled(false);
  lvGPOs->clear();
  links_.clear();
  target_.release();
  platform::adsi::TryGetObject(targetAdsPath_, target_);
}

void frmGPOLinks::ShowLinksMode() {
  fraGPOLinks->setTitle(QStringLiteral("Adjust &Group Policy Object links on ") + targetName() + QStringLiteral(":"));
  form::setCaption(*cmdAdd, QStringLiteral("&Add Link"));
  form::setCaption(*cmdRemove, QStringLiteral("&Remove Link"));
  cmdCancel->setEnabled(false);
  cmdCancel->hide();
  setLinkedToWidth(kLinkedToTwips);
}

// Call it after ResetLinkList and before the policies are added: sorting is switched on for the
// empty list, and the rows that follow are ordered by display name. The Linked To column is
// hidden, since these rows have no value for it.
void frmGPOLinks::ShowChooseMode() {
  lvGPOs->setSortingEnabled(true);
  lvGPOs->sortItems(kTextColumn, Qt::AscendingOrder);
  fraGPOLinks->setTitle(QStringLiteral("&Select the Group Policy Object you would like to link to ") + targetName() +
                        QStringLiteral(":"));
  form::setCaption(*cmdAdd, QStringLiteral("Add &High Priority"));
  form::setCaption(*cmdRemove, QStringLiteral("Add &Normal Priority"));
  cmdCancel->show();
  cmdCancel->setEnabled(true);
  setLinkedToWidth(0);
}

void frmGPOLinks::ListDomainPolicies() {
  QString domainDn;
  try {
    domainDn = context_.dirbridge.call("DsConvertNames", {targetDC_, 2, 1, context_.domainName + QLatin1Char('\\')}).toString();
  } catch (const com::Error&) {
    domainDn.clear();
  }
  const QString server = targetDC_.startsWith(QLatin1String("\\\\")) ? targetDC_.mid(2) : targetDC_;
  const QString query = QStringLiteral("<LDAP://") + server + QStringLiteral("/CN=Policies,CN=System,") + domainDn +
                        QStringLiteral(">;(objectClass=groupPolicyContainer);displayName,adsPath;onelevel");
  const bool ran = directorysearch::tryRun(query, [&](const directorysearch::Row& row) {
    addRow(row.text(QStringLiteral("adsPath")), row.text(QStringLiteral("displayName")), QString(), QString());
  });
  if (!ran)
    ui::MsgBox(QStringLiteral("The Active Directory database could not be partially queried.  You may be experiencing network "
                              "difficulties, or you may have insufficient rights (e.g. READ) on the objects you are attempting "
                              "to query.  Verify that you have sufficient rights on the Active Directory Access Control Lists "
                              "(ACLs), and check network connectivity and name resolution."),
               ui::vbExclamation);
}

void frmGPOLinks::cmdAdd_Click() {
  // The caption doubles as the mode flag. It must match the text set by the constructor and
  // ShowLinksMode letter for letter, ampersand included; if one is reworded alone, the button
  // would take the wrong branch. cmdRemove works the same way.
  if (cmdAdd->text() == QLatin1String("&Add Link")) {
    ResetLinkList();
    ShowChooseMode();
    ListDomainPolicies();
  } else {
    linkChosenPolicy(true);
  }
}

void frmGPOLinks::cmdRemove_Click() {
  if (cmdRemove->text() == QLatin1String("&Remove Link")) removeSelectedLink();
  else linkChosenPolicy(false);
}

// Returns to the existing links without closing the dialog. linkChosenPolicy also calls it after a
// successful add, so that the new link is read back from the directory.
void frmGPOLinks::cmdCancel_Click() {
  ResetLinkList();
  ShowLinksMode();
  ListContainerLinks();
}

void frmGPOLinks::linkChosenPolicy(bool highPriority) {
  QTreeWidgetItem* row = lvGPOs->currentItem();
  if (!row || !row->isSelected()) {
    ui::MsgBox(QStringLiteral("You must first select a Group Policy Object to add before continuing!"), ui::vbExclamation);
    return;
  }
  // The object's path without the server the search named.
  platform::adsi::AdsPath chosen;
  // The row key comes from a search bound to one server. Keeping just the distinguished name and
  // building a path without a server means that the link does not name that domain controller.
  platform::adsi::parseAdsPath(row->data(kTextColumn, kKeyRole).toString(), chosen);
  const QString path = platform::adsi::ldapPath(QString(), chosen.dn);
  qint32 result = 0;
  try {
    result = context_.dirbridge.call("AddGPOLink", {path, targetAdsPath_, highPriority ? 1 : 0}).toInt();
  } catch (const com::Error& e) {
    warnOperationFailed(e);
    return;
  }
  // Only a result of 1 counts as success. After any other result, or an error, the policies stay
  // listed so that the user can choose again.
  if (result == 1) {
    cmdCancel_Click();
  } else {
    ui::MsgBox(QStringLiteral("The group policy could not be added to ") + targetName() + QStringLiteral("."), ui::vbExclamation);
  }
}

void frmGPOLinks::removeSelectedLink() {
  QTreeWidgetItem* row = lvGPOs->currentItem();
  if (!row || !row->isSelected()) {
    ui::MsgBox(QStringLiteral("You must select a linked group policy first!"), ui::vbExclamation);
    return;
  }
  if (ui::MsgBox(QStringLiteral("Are you sure you want to remove the link to the ") + row->text(kTextColumn) +
                     QStringLiteral(" GPO?"),
                 ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
    return;
  qint32 result = 0;
  try {
    // The key is the path exactly as it was parsed from gPLink, unlike the rebuilt path used for
    // adding, so the call names the link in the form ListContainerLinks found it.
    result = context_.dirbridge.call("RemoveGPOLink", {row->data(kTextColumn, kKeyRole), targetAdsPath_}).toInt();
  } catch (const com::Error& e) {
    warnOperationFailed(e);
    return;
  }
  if (result == 1) {
    ResetLinkList();
    ListContainerLinks();
  } else {
    ui::MsgBox(QStringLiteral("This Group Policy Object link could not be removed.  You may have insufficient rights to perform "
                              "this operation."),
               ui::vbExclamation);
  }
}
