/*
 * Runs one sheet in two modes, chosen in InitForm. Editing binds the contact and loads the pages
 * and manager; creating leaves the bound object empty until the OK sequence calls createObject,
 * after which the field writes go to the new object just as they do when editing. The fields
 * themselves live in PersonPages, which this class hands the bound object.
 */
#include "console/ad-editors/frmadcontact.h"

#include "console/ad-editors/attributes.h"
#include "console/ad-editors/creation.h"
#include "console/ad-editors/listupdates.h"

#include "console/main-window/imagelists.h"

#include "platform/adsi/objects.h"

#include <QLineEdit>
#include <QTabWidget>

namespace {

const ManagerCaptions kCaptions = {
    QStringLiteral("&Select the user or contact that manages this object:"), QStringLiteral("Manager"),
    QStringLiteral("Current &Manager:"), QStringLiteral("&Change"), QStringLiteral("C&lear"), QStringLiteral("&Set"),
    QStringLiteral("C&ancel"), QStringLiteral("&Domain:"), QStringLiteral("&User/Contact:")};

}  // namespace

frmADContact::frmADContact(SheetContext context, QWidget* parent)
    : ADSheet(std::move(context), {QStringLiteral("Contact "), true}, QStringLiteral("Active Directory Information for"),
              QStringLiteral("manager"), kCaptions, parent) {
  setObjectName(QStringLiteral("frmADContact"));
  renameChangesText_ = true;
  // The pages go into tabMain, which the base constructor has made, and must be there before
  // finishLayout lays out the dialog.
  pages = new PersonPages(PersonPages::Sheet::Contact, tabMain, this);
  finishLayout();
}

QString frmADContact::adNameText() const { return pages->txtName[3]->text(); }

bool frmADContact::InitForm(const QString& ContactAdsPath, bool CreateNewContact) {
  creating_ = CreateNewContact;
  // Both modes need the country list, so it is read before they part.
  pages->LoadCountryList();
  if (creating_) {
    setWindowTitle(QStringLiteral("Add New Contact"));
  } else {
    if (!bindExisting<platform::adsi::AdsObject>(ContactAdsPath)) return false;
    captionFrom(QStringLiteral("name"));
    pages->loadAll(bound_);
    InitializeManager();
  }
  tabMain->setCurrentIndex(0);
  return true;
}

bool frmADContact::CreateContact() {
  bound_ = adeditors::CreateInContainer(context_.targetContainer, QStringLiteral("contact"), adNameText());
  if (bound_.isNull()) return false;
  // On refusal bound_ is released as well, so the sheet holds no half-made contact.
  return adeditors::CommitNewObject(bound_);
}

ListItem frmADContact::createdListItem() const {
  // The path is read from bound_, so this must follow a successful createObject.
  return adeditors::NewObjectItem(context_, adNameText(), bound_.get("ADsPath").toString(), ObjectKind::contact,
                                  QStringLiteral("Contact"));
}
