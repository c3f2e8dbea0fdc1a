/*
 * Runs the dialog for creating or editing one directory object: its tabs, its manager page and
 * what OK, Cancel and Report do. The pages are added first, then finishLayout closes the layout,
 * and an existing object is bound before finishOpen fills the manager page from it. The methods
 * share bound_, the open directory object, which is read for the name and caption, written on OK
 * and released when the dialog ends. OK validates, creates the object if needed, writes and
 * commits the fields, and renames last.
 */
#include "console/ad-editors/adsheet.h"

#include "console/ad-editors/attributes.h"
#include "console/ad-editors/creation.h"
#include "console/ad-editors/listupdates.h"

#include "console/core/formbuilder.h"
#include "console/core/texthelpers.h"

#include "platform/adsi/adsi.h"
#include "platform/adsi/adspath.h"
#include "platform/adsi/dn.h"
#include "platform/com/error.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace adsi = platform::adsi;
namespace com = platform::com;

ADSheet::ADSheet(SheetContext context, SheetWording wording, const QString& designCaption, const QString& managerAttribute,
                 const ManagerCaptions& managerCaptions, QWidget* parent)
    : QDialog(parent), context_(std::move(context)), wording_(std::move(wording)) {
  form::setUpDialog(*this, QString(), designCaption, 0);
  tabMain = new QTabWidget(this);
  tabMain->setObjectName(QStringLiteral("tabMain"));
  // The context_ member is used because the parameter of nearly the same name has already been
  // moved from.
  manager = new ManagerPicker(context_, managerAttribute, managerCaptions, tabMain);
  managerPage_ = manager;
  cmdOK = form::button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
  cmdOK->setDefault(true);
  cmdCancel = form::button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
  cmdPrint = form::button(this, QStringLiteral("cmdPrint"), QStringLiteral("Report..."));
  cmdPrint->setToolTip(QStringLiteral("Report on/Export This Object"));
  cmdPrint->setAccessibleName(QStringLiteral("Report on/Export This Object"));
  // The picker is not a tab yet; its caption waits in this property until finishLayout adds the
  // page.
  manager->setProperty("caption", managerCaptions.tab);
  connect(cmdOK, &QPushButton::clicked, this, &ADSheet::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &ADSheet::cmdCancel_Click);
  connect(cmdPrint, &QPushButton::clicked, this, &ADSheet::cmdPrint_Click);
}

ADSheet::~ADSheet() = default;

void ADSheet::addPage(QWidget* page, const QString& caption) { tabMain->addTab(page, caption); }

// Call once, after the last addPage: the manager page is appended here so that it comes last, and
// a widget takes only one top-level layout.
void ADSheet::finishLayout() {
  tabMain->addTab(managerPage_, managerPage_->property("caption").toString());
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdPrint);
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabMain);
  layout->addLayout(buttons);
}

void ADSheet::InitializeManager() { manager->InitializeManager(bound_); }

bool ADSheet::bindObject(const QString& path) {
  // Released first, so a failed bind leaves nothing bound instead of the previous object.
  bound_.release();
  if (path.isEmpty()) return false;
  com::Object object;
  if (adsi::TryGetObject(path, object) != platform::S_OK) return false;
  bound_ = object;
  return true;
}

void ADSheet::warnNotFound(const QString& pdc) const {
  form::warn(wording_.kind + context_.objectName + QStringLiteral(" could not be found in the directory on ") + pdc +
             QStringLiteral(".  This can often occur when 1.) you do not have access permission on the Active Directory "
                            "server, or 2.) when the Active Directory server is no longer on the network."));
}

// The name kept here is what renameObject later compares with the entered one to decide whether a
// rename is due. Without a cn it is empty and the result is false.
bool ADSheet::readLoadedName() {
  const std::optional<QString> cn = adeditors::GetText(bound_, QStringLiteral("cn"));
  loadedName_ = cn.value_or(QString());
  return cn.has_value();
}

void ADSheet::captionFrom(const QString& attribute) {
  if (const std::optional<QString> value = adeditors::GetText(bound_, attribute))
    setWindowTitle(QStringLiteral("Directory Info for ") + *value);
}

void ADSheet::finishOpen() {
  InitializeManager();
  tabMain->setCurrentIndex(0);
}

bool ADSheet::validate() {
  if (!adNameText().isEmpty()) return true;
  form::warn(QStringLiteral("You must enter an Active Directory Name for this object."));
  return false;
}

bool ADSheet::requireUNCPath(const QString& text) {
  if (!text.isEmpty()) return true;
  form::warn(QStringLiteral("You must enter a UNC Path for this object."));
  return false;
}

void ADSheet::warnWriteFailure() const {
  // An existing object is named as it was opened, even if the name box has been edited since.
  const QString name = creating_ ? adNameText() : context_.objectName;
  form::warn((wording_.correctSpelling ? QStringLiteral("An error occurred when writing ")
                                       : QStringLiteral("An error occured when writing ")) +
             name + QStringLiteral("'s Active Directory information to server ") + context_.pdc +
             QStringLiteral(".  Possible causes for this error include 1.) duplicate name assignment, 2.) excessive field "
                            "lengths, and/or 3.) the Active Directory server is no longer on the network.  Please double "
                            "check your settings, and try the operation again."));
}

void ADSheet::cmdOK_Click() {
  if (!validate()) return;
  modMain::SetFormHourglass(*this, true);
  // created_ makes a repeated OK safe to press after a failed write: the object already exists, so
  // the second pass goes straight to the fields.
  if (creating_ && !created_) {
    if (!createObject()) {
      modMain::SetFormHourglass(*this, false);
      form::warn(wording_.kind + adNameText() +
                 QStringLiteral(" could not be created.  Are you sure this name is unique in the Active Directory, and that "
                                "you have sufficient rights to perform this operation?"));
      return;
    }
    created_ = true;
    // The list gets the new object before its fields are written, because it exists in the
    // directory even if the write below fails.
    if (context_.addToList) context_.addToList(createdListItem());
  }
  // SetInfo comes after both writers so that it commits what they put on the object. On an error
  // the dialog stays open with bound_ still held, and OK can be pressed again.
  try {
    writeFields();
    manager->WriteManager(bound_);
    adeditors::SetInfo(bound_);
  } catch (const com::Error&) {
    modMain::SetFormHourglass(*this, false);
    warnWriteFailure();
    return;
  }
  // The rename needs bound_ for the parent and the present path, so it runs before the release; it
  // follows the commit because the move changes the object's path.
  renameObject();
  bound_.release();
  modMain::SetFormHourglass(*this, false);
  done(QDialog::Accepted);
}

void ADSheet::cmdCancel_Click() {
  bound_.release();
  // Calls done directly: going through reject would come back to this method without end.
  QDialog::done(QDialog::Rejected);
}

// Qt sends Escape and the window's close button here, so they release the object just as Cancel
// does.
void ADSheet::reject() { cmdCancel_Click(); }

void ADSheet::cmdPrint_Click() {
  if (context_.openReporter) context_.openReporter(creating_ ? std::nullopt : context_.listItem, reportCategory());
}

void ADSheet::renameObject() {
  const QString newName = adNameText();
  if (creating_ || newName.isEmpty() || newName == loadedName_) return;
  try {
    const com::Object parent = adsi::GetObject(bound_.get("Parent").toString());
    const QString parentDn = parent.call("Get", {QStringLiteral("distinguishedName")}).toString();
    const QString relativeName = adeditors::RelativeName(newName);
    // Moving the object into the container it is already in, under a new relative name, is how
    // ADSI renames. A refusal throws past the list update below.
    parent.call("MoveHere", {bound_.get("ADsPath"), relativeName});
    if (!context_.listItem) return;
    ListItem item = *context_.listItem;
    // The key is rebuilt from the new name and the parent's distinguished name: CN=Ann under
    // OU=Sales,DC=example,DC=com gives CN=Ann,OU=Sales,DC=example,DC=com behind the server's LDAP
    // prefix.
    item.key = adsi::ldapPath(adeditors::ServerOf(context_.pdc), relativeName + QLatin1Char(',') + parentDn);
    if (renameChangesText_) item.text = newName;
    // With renameChangesText_ off, only sub-item 1 takes the new name; with it on, the text does,
    // and in the organizational unit view both do.
    if (!renameChangesText_ || context_.viewType == adeditors::kOrgUnitView) adeditors::SetSubItem(item, 1, newName);
    // The old key goes along with the changed item because the list still holds the entry under
    // it.
    if (context_.changeInList) context_.changeInList(context_.listItem->key, item);
  } catch (const com::Error&) {
    // A rename the directory refuses leaves the object and the list as they were.
  }
}
