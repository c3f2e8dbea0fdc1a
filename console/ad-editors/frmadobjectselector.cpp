/*
 * Asks which kind of directory object to create and keeps the answer in ADObjectSelected. The
 * dialog creates nothing itself: OK stores the choice and accepts, while Cancel rejects and leaves
 * the member as it was.
 */
#include "console/ad-editors/frmadobjectselector.h"

#include "console/core/formbuilder.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

frmADObjectSelector::frmADObjectSelector(QWidget* parent) : QDialog(parent) {
  form::setUpDialog(*this, QStringLiteral("frmADObjectSelector"), QStringLiteral("Add a New Active Directory Object"), 0);
  lstADObjects = new QComboBox(this);
  lstADObjects->setObjectName(QStringLiteral("lstADObjects"));
  lstADObjects->setAccessibleName(QStringLiteral("Create a new"));
  lstADObjects->addItems({QStringLiteral("Computer"), QStringLiteral("Contact"), QStringLiteral("File Share"),
                          QStringLiteral("Group"), QStringLiteral("Printer"), QStringLiteral("User")});
  // With the first entry preselected, pressing OK at once yields "COMPUTER" and not an empty text.
  lstADObjects->setCurrentIndex(0);
  lblCreate = form::label(this, QStringLiteral("&Create a new:"), lstADObjects);
  lblCreate->setObjectName(QStringLiteral("lblCreate"));
  cmdOK = form::button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
  cmdOK->setDefault(true);
  cmdCancel = form::button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(lblCreate);
  layout->addWidget(lstADObjects, 1);
  layout->addWidget(cmdOK);
  layout->addWidget(cmdCancel);
  connect(cmdOK, &QPushButton::clicked, this, &frmADObjectSelector::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmADObjectSelector::cmdOK_Click() {
  // The choice is the upper-cased caption, for example "FILE SHARE" with its space, so rewording
  // an entry above changes the value callers see. It is set before accept so that it is ready when
  // the dialog closes.
  ADObjectSelected = lstADObjects->currentText().toUpper();
  accept();
}
