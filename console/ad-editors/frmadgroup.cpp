/*
 * Shows and edits a group's mail address and notes on one General page, with the manager tab
 * supplied by the base class. InitForm binds the group, sets the caption, loads the fields and
 * finishes opening, in that order, and stops with a warning if the bind fails. The OK sequence
 * later calls writeFields on the same bound object; the directory name goes separately through
 * adNameText, as a rename.
 */
#include "console/ad-editors/frmadgroup.h"

#include "console/ad-editors/attributes.h"
#include "console/ad-editors/generalpage.h"
#include "console/ad-editors/mailweb.h"
#include "console/ad-editors/multilinetext.h"

#include "console/core/formbuilder.h"

#include "platform/adsi/objects.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const ManagerCaptions kCaptions = {
    QStringLiteral("Select the user or contact that manages this object:"), QStringLiteral("&Manager"),
    QStringLiteral("Current Ma&nager:"), QStringLiteral("&Change"), QStringLiteral("C&lear"), QStringLiteral("Se&t"),
    QStringLiteral("C&ancel"), QStringLiteral("&Domain:"), QStringLiteral("&User/Contact:")};

}  // namespace

frmADGroup::frmADGroup(SheetContext context, QWidget* parent)
    : ADSheet(std::move(context), {QStringLiteral("Group "), false}, QStringLiteral("Active Directory Information for"),
              QStringLiteral("managedBy"), kCaptions, parent) {
  setObjectName(QStringLiteral("frmADGroup"));
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tabGeneral"));
  auto* layout = new QVBoxLayout(page);
  txtADName = adeditors::FramedText(page, QStringLiteral("fraADName"), QStringLiteral("txtADName"), QStringLiteral("Acti&ve Directory Name:"));
  layout->addWidget(txtADName->parentWidget());

  QGroupBox* fraEmail = form::frame(page, QStringLiteral("fraEmail"), QStringLiteral("&Email:"));
  txtEmail = form::text(fraEmail, QStringLiteral("txtEmail"), QStringLiteral("Email"));
  cmdSendMail = form::button(fraEmail, QStringLiteral("cmdSendMail"), QStringLiteral("&Send Mail"));
  auto* mail = new QHBoxLayout(fraEmail);
  mail->addWidget(txtEmail, 1);
  mail->addWidget(cmdSendMail);
  layout->addWidget(fraEmail);
  // The address is read at the moment of the click, so a newly typed one is used even before OK
  // has saved it.
  connect(cmdSendMail, &QPushButton::clicked, this, [this] { adeditors::SendMail(txtEmail->text()); });

  QGroupBox* fraOtherNotes = form::frame(page, QStringLiteral("fraOtherNotes"), QStringLiteral("&Other notes:"));
  txtOtherNotes = new MultiLineText(QStringLiteral("txtOtherNotes"), QStringLiteral("Other notes"), 1024, fraOtherNotes);
  (new QVBoxLayout(fraOtherNotes))->addWidget(txtOtherNotes);
  layout->addWidget(fraOtherNotes);
  addPage(page, QStringLiteral("&General"));
  finishLayout();
}

QString frmADGroup::adNameText() const { return txtADName->text(); }

bool frmADGroup::InitForm() {
  // bindExisting also refuses an object that is not a group and empties bound_, so nothing below
  // runs without a bound group.
  if (!bindExisting<platform::adsi::AdsGroup>(context_.objectPath)) {
    warnNotFound(context_.pdc);
    return false;
  }
  // The caption shows the account name while the name field shows cn; the two can differ, and a
  // rename through this sheet concerns cn.
  captionFrom(QStringLiteral("samAccountName"));
  InitializeGeneral();
  finishOpen();
  return true;
}

void frmADGroup::InitializeGeneral() {
  adeditors::LoadText(txtADName, adeditors::GetText(bound_, QStringLiteral("cn")).value_or(QString()));
  // An attribute without a value loads as an empty box. Left empty, it queues nothing on OK, since
  // WriteText probes for a value before it clears.
  adeditors::LoadText(txtEmail, adeditors::GetText(bound_, QStringLiteral("mail")).value_or(QString()));
  txtOtherNotes->setText(adeditors::GetText(bound_, QStringLiteral("info")).value_or(QString()));
}

// These calls queue changes and report no failure; the commit that follows in the OK sequence is
// what tells the user.
void frmADGroup::writeFields() {
  adeditors::WriteText(bound_, QStringLiteral("mail"), txtEmail->text());
  adeditors::WriteText(bound_, QStringLiteral("info"), txtOtherNotes->text());
}
