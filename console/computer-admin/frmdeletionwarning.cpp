/*
 * Shows a modal warning and answers whether the user accepted it. The caller goes through ask,
 * which builds the dialog, runs it and reads DeletionWarningAccepted afterwards. The button
 * handlers set that flag before they close the dialog, and the flag, not the dialog's result code,
 * carries the decision.
 */
#include "console/computer-admin/frmdeletionwarning.h"

#include "console/core/formbuilder.h"

#include "platform/ui/ui.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui = platform::ui;

namespace {

// One entry for each displayed line; the constructor adds the line breaks, so an empty string
// gives a blank line.
const char* const kWarning[] = {
    "WARNING!",
    "",
    "You are about to permanently delete file(s), registry key(s)/value(s), or other ",
    "system object(s).  This action cannot be undone, and is immediately permanent.",
    "",
    "Brightmoor Software recommends that before proceeding, you make a full backup",
    "of all the target system's data, including system state data.",
    "",
    "If you choose to delete one or more critical system file(s), registry key(s), or ",
    "system object(s), you may render the target system unbootable, and/or may",
    "need to reinstall the operating system.  Perform this action at your own risk.",
    "",
    "Press 'Cancel' if you wish to not perform this operation at the current time so",
    "you can make a full backup first.  If you wish to perform this action,",
    "acknowledge your acceptance of this warning by checking below, and then",
    "click the 'OK' button.",
};

}  // namespace

frmDeletionWarning::frmDeletionWarning(QWidget* parent) : QDialog(parent) {
  form::setUpDialog(*this, QStringLiteral("frmDeletionWarning"), QStringLiteral("Permanent Deletion Warning!"), 0);
  auto* content = new QWidget(this);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  QString text;
  for (const char* line : kWarning) text += QString::fromLatin1(line) + QStringLiteral("\r\n");
  auto* txtWarning = new QPlainTextEdit(text, content);
  txtWarning->setObjectName(QStringLiteral("txtWarning"));
  txtWarning->setAccessibleName(QStringLiteral("Warning"));
  txtWarning->setReadOnly(true);
  txtWarning->setBackgroundRole(QPalette::Button);
  txtWarning->setMinimumSize(560, 280);
  layout->addWidget(txtWarning);
  chkWarning = form::check(content, QStringLiteral("chkWarning"),
                           QStringLiteral("I &understand the above and acknowledge that the action is immediately permanent and cannot be undone."));
  layout->addWidget(chkWarning);
  QPushButton *ok = nullptr, *cancel = nullptr;
  form::addOkCancel(*this, content, ok, cancel);
  // Drops whatever connections addOkCancel made from Cancel to this dialog, so that
  // cmdCancel_Click is its single handler here and a click is not handled twice.
  disconnect(cancel, nullptr, this, nullptr);
  connect(ok, &QPushButton::clicked, this, &frmDeletionWarning::cmdOK_Click);
  connect(cancel, &QPushButton::clicked, this, &frmDeletionWarning::cmdCancel_Click);
  // Focus starts on the tick box, the step the user must take before OK is accepted.
  chkWarning->setFocus();
}

// The dialog lives on the stack, so an earlier tick can't carry over to the next deletion. Leaving
// by Escape runs neither handler and keeps the flag at its initial false, which counts as a
// refusal.
bool frmDeletionWarning::ask(QWidget* parent) {
  frmDeletionWarning warning(parent);
  ui::exec(warning);
  return warning.DeletionWarningAccepted;
}

// Without the tick the dialog stays open after the message, so the user can tick the box and press
// OK again. With it, the flag is set before accept ends the modal loop and ask reads it.
void frmDeletionWarning::cmdOK_Click() {
  if (!chkWarning->isChecked()) {
    DeletionWarningAccepted = false;
    ui::MsgBox(QStringLiteral("To proceed with deletion, please review the warning and check the box above to signify your acceptance "
                              "of the potential results."),
               ui::vbExclamation);
    return;
  }
  DeletionWarningAccepted = true;
  accept();
}

void frmDeletionWarning::cmdCancel_Click() {
  DeletionWarningAccepted = false;
  reject();
}
