/*
 * Connects the person pages to ADSheet for an existing domain user. InitForm binds the user named
 * by the sheet context, then loads the pages; a failed bind warns and returns before they are
 * filled. Saving goes through PersonPages as well.
 */
#include "console/ad-editors/frmaduser.h"

#include "console/ad-editors/attributes.h"

#include "platform/adsi/objects.h"

#include <QLineEdit>

namespace {

const ManagerCaptions kCaptions = {
    QStringLiteral("Select the user or contact that manages this user:"), QStringLiteral("&Manager"),
    QStringLiteral("&Current Manager:"), QStringLiteral("Change"), QStringLiteral("Clear"), QStringLiteral("Set"),
    QStringLiteral("Cancel"), QStringLiteral("Domain:"), QStringLiteral("User/Contact:")};

}  // namespace

frmADUser::frmADUser(SheetContext context, QWidget* parent)
    : ADSheet(std::move(context), {QStringLiteral("User "), false}, QStringLiteral("Active Directory Information for"),
              QStringLiteral("manager"), kCaptions, parent) {
  setObjectName(QStringLiteral("frmADUser"));
  pages = new PersonPages(PersonPages::Sheet::User, tabMain, this);
  finishLayout();
}

// The index depends on the order of PersonPages' name boxes: the fourth one has to stay the
// directory name.
QString frmADUser::adNameText() const { return pages->txtName[3]->text(); }

bool frmADUser::InitForm() {
  if (!bindExisting<platform::adsi::AdsUser>(context_.objectPath)) {
    warnNotFound(context_.pdc);
    return false;
  }
  pages->LoadCountryList();
  captionFrom(QStringLiteral("samAccountName"));
  pages->loadAll(bound_);
  finishOpen();
  return true;
}
