/*
 * Shows and edits a computer account on one General page next to the shared manager tab. InitForm
 * binds the account first, then loads the fields, then lets the base class finish opening; a
 * failed bind ends with a warning and no load. On OK the base class calls writeFields to queue the
 * changes on the same bound object. The directory name is not among those writes, as the base
 * class takes it from adNameText and handles it as a rename after the commit.
 */
#include "console/ad-editors/frmadcomputer.h"

#include "console/ad-editors/attributes.h"
#include "console/ad-editors/generalpage.h"

#include "console/core/formbuilder.h"
#include "console/directory/domainlookup.h"

#include "platform/adsi/objects.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>

namespace {

const ManagerCaptions kCaptions = {
    QStringLiteral("Select the user or contact that manages this computer:"), QStringLiteral("Manag&er"),
    QStringLiteral("Current &Manager:"), QStringLiteral("&Change"), QStringLiteral("C&lear"), QStringLiteral("&Set"),
    QStringLiteral("C&ancel"), QStringLiteral("Domai&n:"), QStringLiteral("&User/Contact:")};

}  // namespace

frmADComputer::frmADComputer(SheetContext context, QWidget* parent)
    : ADSheet(std::move(context), {QStringLiteral("Computer "), false}, QStringLiteral("Active Directory Information for"),
              QStringLiteral("managedBy"), kCaptions, parent) {
  setObjectName(QStringLiteral("frmADComputer"));
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tabGeneral"));
  auto* grid = new QGridLayout(page);
  txtADName = adeditors::FramedText(page, QStringLiteral("fraADName"), QStringLiteral("txtADName"), QStringLiteral("Acti&ve Directory Name:"));
  txtDNSName = adeditors::FramedText(page, QStringLiteral("fraDNSName"), QStringLiteral("txtDNSName"),
                                     QStringLiteral("&Fully Qualified Domain Name:"));
  txtDescription = adeditors::FramedText(page, QStringLiteral("fraDescription"), QStringLiteral("txtDescription"),
                                         QStringLiteral("&Description:"));
  txtLocation = adeditors::FramedText(page, QStringLiteral("fraLocation"), QStringLiteral("txtLocation"),
                                      QStringLiteral("&Physical Location:"));
  chkDelegation = form::check(page, QStringLiteral("chkDelegation"),
                              QStringLiteral("&Trust computer for delegation (typically used for services running as the "
                                             "SYSTEM account needing access rights across the network.)"));
  // FramedText returns the line edit, while the grid has to hold the frame around it, hence
  // parentWidget here and below.
  grid->addWidget(txtADName->parentWidget(), 0, 0);
  grid->addWidget(txtDNSName->parentWidget(), 0, 1);
  grid->addWidget(txtDescription->parentWidget(), 1, 0, 1, 2);
  grid->addWidget(txtLocation->parentWidget(), 2, 0, 1, 2);
  grid->addWidget(chkDelegation, 3, 0, 1, 2);
  // Row 4 is empty and takes up spare height, which keeps the fields together at the top.
  grid->setRowStretch(4, 1);
  addPage(page, QStringLiteral("&General"));
  finishLayout();
}

QString frmADComputer::adNameText() const { return txtADName->text(); }

bool frmADComputer::InitForm() {
  // The directory's computer class derives from user, so a computer account is expected to answer
  // as AdsUser.
  if (!bindExisting<platform::adsi::AdsUser>(context_.objectPath)) {
    warnNotFound(modMain::GetCurrentDomainPDC());
    return false;
  }
  setWindowTitle(QStringLiteral("Directory Info for ") + context_.objectName);
  InitializeGeneral();
  finishOpen();
  return true;
}

void frmADComputer::InitializeGeneral() {
  adeditors::LoadText(txtADName, adeditors::GetText(bound_, QStringLiteral("cn")).value_or(QString()));
  adeditors::LoadText(txtDNSName, adeditors::GetText(bound_, QStringLiteral("dNSHostName")).value_or(QString()));
  adeditors::LoadText(txtLocation, adeditors::GetText(bound_, QStringLiteral("location")).value_or(QString()));
  adeditors::LoadText(txtDescription, adeditors::GetText(bound_, QStringLiteral("description")).value_or(QString()));
  const QVariant flags = adeditors::GetValue(bound_, QStringLiteral("userAccountControl"));
  // Unreadable flags leave the box unticked; writeFields reads them again and writes none if they
  // are still unreadable.
  chkDelegation->setChecked(flags.isValid() && (flags.toLongLong() & kTrustedForDelegation));
}

void frmADComputer::writeFields() {
  adeditors::WriteText(bound_, QStringLiteral("dnsHostName"), txtDNSName->text());
  adeditors::WriteText(bound_, QStringLiteral("location"), txtLocation->text());
  adeditors::WriteText(bound_, QStringLiteral("description"), txtDescription->text());
  // The flags are read afresh so that the new value starts from the object's present bits and not
  // from those seen at load time.
  const QVariant flags = adeditors::GetValue(bound_, QStringLiteral("userAccountControl"));
  // Without the current value the other account bits are unknown, and a write would replace them
  // all.
  if (!flags.isValid()) return;
  const qint32 value = flags.toInt();
  // Ticking turns 0x1000 into 0x81000, and unticking turns that back into 0x1000. An unticked box
  // with the bit already clear queues nothing.
  if (chkDelegation->isChecked()) adeditors::Put(bound_, QStringLiteral("userAccountControl"), qint32(value | kTrustedForDelegation));
  else if (value & kTrustedForDelegation) adeditors::Put(bound_, QStringLiteral("userAccountControl"), qint32(value & ~kTrustedForDelegation));
}
