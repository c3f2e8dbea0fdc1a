/*
 * Collects the few values that differ between an account and its copy, checks them, and lets a
 * frmUser or frmGroup that is never shown do the reading and writing. InitForm fixes the kind of
 * object in CopyObjectType and shapes the shared set of boxes for it; cmdOK_Click branches on the
 * same value. The source is whatever is selected in the main window, so the selection must stay
 * the same from InitForm until OK. Validation comes first, and the dialog closes only after a
 * successful copy.
 */
#include "console/accounts/frmcopy.h"

#include "console/accounts/accountnetx.h"
#include "console/accounts/busypointer.h"
#include "console/accounts/frmgroup.h"
#include "console/accounts/frmuser.h"
#include "console/core/consolecontext.h"
#include "console/core/formbuilder.h"
#include "console/core/texthelpers.h"
#include "console/directory/domainlookup.h"
#include "console/main-window/frmmain.h"
#include "console/main-window/imagelists.h"

#include "console/main-window/mainwindow.h"
#include "platform/com/error.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace com = platform::com;

namespace {

const QString kLocalDrive = QStringLiteral("<local>");
const QString kRequired =
    QStringLiteral("One or more required fields have been left blank.  Please complete all required fields and try again.");

// The rows top to bottom: label, box (-1: the drive list), user caption.
struct Row {
  // Label and box numbers agree up to 3 and then part: label 4 belongs to the drive list, which is
  // not in txtCopyParam, so label 5 goes with box 4 and label 6 with box 5.
  int label, box;
  const char* userCaption;
};
constexpr Row kRows[] = {{0, 0, "&Username:"},          {1, 1, "&Full Name:"},        {2, 2, "&Description:"},
                         {3, 3, "&Password:"},          {6, 5, "Use&r Profile Path:"}, {4, -1, "&Home Dir. Drive:"},
                         {5, 4, "H&ome Directory:"}};

// A row's caption, on its label and as the name a screen reader says for the
// box beside it.
void captionRow(QLabel& label, const QString& caption) {
  label.setText(caption);
  // The shortcut mark and the colon are stripped for the spoken name: "&Home Dir. Drive:" becomes
  // "Home Dir. Drive".
  if (QWidget* box = label.buddy()) box->setAccessibleName(QString(caption).remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed());
}

}  // namespace

frmCopy::frmCopy(QWidget* parent) : QDialog(parent) {
  form::setUpDialog(*this, QStringLiteral("frmCopy"), QStringLiteral("Copy"), 0);
  auto* content = new QWidget(this);
  auto* grid = new QGridLayout(content);
  for (int i = 0; i < kBoxes; ++i)
    txtCopyParam[i] = form::text(content, form::arrayName(QStringLiteral("txtCopyParam"), i), QStringLiteral("Param%1").arg(i + 1));
  lstHomeDrive = new QComboBox(content);
  lstHomeDrive->setObjectName(QStringLiteral("lstHomeDrive"));
  lstHomeDrive->addItem(kLocalDrive);
  for (char c = 'A'; c <= 'Z'; ++c) lstHomeDrive->addItem(QStringLiteral("%1:").arg(QLatin1Char(c)));
  int line = 0;
  // The position on screen follows the order of kRows, while the arrays are filled by the numbers
  // in each row. The profile path therefore stands above the drive although its label has index 6,
  // and code elsewhere must use the index and not the visible order.
  for (const Row& row : kRows) {
    QWidget* field = row.box < 0 ? static_cast<QWidget*>(lstHomeDrive) : txtCopyParam[row.box];
    QLabel* label = form::label(content, QStringLiteral("Param1:"), field);
    label->setObjectName(form::arrayName(QStringLiteral("lblCopyParam"), row.label));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCopyParam[row.label] = label;
    grid->addWidget(label, line, 0);
    grid->addWidget(field, line++, 1);
  }
  form::addOkCancel(*this, content, cmdOK, cmdCancel);
  connect(cmdOK, &QPushButton::clicked, this, &frmCopy::cmdOK_Click);
}

// Replaces the placeholder captions from the constructor. For a group only boxes 0 and 1 remain,
// and box 1 then holds the description instead of the full name. Nothing here shows the hidden
// fields again, so use a fresh dialog for each kind. Any value other than 1 or 2 leaves the
// placeholders, and OK then does nothing.
void frmCopy::InitForm(qint32 ObjectType) {
  selectedText_ = MainWindow().GetSelectedItemText();
  if (ObjectType == 1) {
    for (const Row& row : kRows) captionRow(*lblCopyParam[row.label], QString::fromLatin1(row.userCaption));
    lstHomeDrive->setCurrentText(kLocalDrive);
    txtCopyParam[3]->setEchoMode(QLineEdit::Password);
    setWindowTitle(QStringLiteral("Copy ") + selectedText_ + QStringLiteral(" to new user account"));
  } else if (ObjectType == 2) {
    captionRow(*lblCopyParam[0], QStringLiteral("&Group name:"));
    captionRow(*lblCopyParam[1], QStringLiteral("&Description:"));
    for (int i = 2; i < kLabels; ++i) {
      lblCopyParam[i]->hide();
      lblCopyParam[i]->setEnabled(false);
    }
    for (int i = 2; i < kBoxes; ++i) {
      txtCopyParam[i]->hide();
      txtCopyParam[i]->setEnabled(false);
    }
    lstHomeDrive->hide();
    lstHomeDrive->setEnabled(false);
    setWindowTitle(QStringLiteral("Copy ") + selectedText_ + QStringLiteral(" to new group account"));
  }
  CopyObjectType = ObjectType;
}

// Looks only at the items the main window lists at the moment, of whatever kind they are. "Admins"
// and "ADMINS" count as the same name.
bool frmCopy::IsNameInObjectList(const QString& name) {
  const ObjectListModel& items = MainWindow().listItems();
  const QString wanted = name.toUpper();
  for (int row = 0; row < items.count(); ++row)
    if (items.item(row).text.toUpper() == wanted) return true;
  return false;
}

// The first rule that fails supplies the only warning, so the order of the tests decides what the
// user reads when several fields are wrong.
bool frmCopy::ValidateUserCopy() {
  // In single-computer mode the policy comes from that computer, so a current name of WS1 is asked
  // as \\WS1; otherwise the primary controller answers.
  const QString server = console().domain.SingleComputerDomain.isEmpty()
                             ? modMain::GetCurrentDomainPDC()
                             : QStringLiteral("\\\\") + modMain::GetCurrentDomainName();
  accountnetx::PasswordPolicy policy;
  try {
    accountnetx::GetAccountPolicy1(server, policy);
  } catch (const com::Error&) {
    // A policy that cannot be read sets no minimum.
  }
  const QString name = txtCopyParam[0]->text();
  QString refusal;
  // The home directory and the drive have to fit together. \\srv\home needs a letter such as H:
  // and is refused with <local>; C:\Home needs <local> and is refused with H:. Text under three
  // characters, an empty box included, skips this pairing test.
  const QString home = txtCopyParam[4]->text();
  const bool unc = home.startsWith(QStringLiteral("\\\\"));
  const bool local = lstHomeDrive->currentText() == kLocalDrive;
  if (name.isEmpty())
    refusal = kRequired;
  else if (IsNameInObjectList(name))
    refusal = QStringLiteral("Username ") + name + QStringLiteral(" already exists.  Please select a new one.");
  else if (txtCopyParam[3]->text().size() < policy.MinPassLength)
    refusal = QStringLiteral("The new password must conform to the domain/computer account policy of being %1 characters long "
                             "or greater.  Please try again.")
                  .arg(policy.MinPassLength);
  else if (home.size() < 3)
    refusal.clear();
  else if (unc && local)
    refusal = QStringLiteral("If the Home Directory references a remote UNC path, you must specify a drive letter to map to the share.");
  else if (!unc && !local)
    refusal = QStringLiteral("In order to map a drive for the user's home directory, you must specify a valid UNC path.");
  if (refusal.isEmpty()) return true;
  form::warn(refusal);
  return false;
}

// Works like the user check but also refuses reserved characters in the name. The description may
// stay empty.
bool frmCopy::ValidateGroupCopy() {
  const QString name = txtCopyParam[0]->text();
  QString refusal;
  if (name.isEmpty())
    refusal = kRequired;
  else if (IsNameInObjectList(name))
    refusal = QStringLiteral("Group name ") + name + QStringLiteral(" already exists.  Please select a new one.");
  else if (modMain::HasReservedNameChars(name))
    refusal = QStringLiteral("Group name ") + name +
              QStringLiteral(" has one or more invalid characters (e.g. /,?).  Please remove them and try again.");
  if (refusal.isEmpty()) return true;
  form::warn(refusal);
  return false;
}

// The user dialog lives only for this call. It first loads the selected account, which supplies
// everything the seven arguments do not replace, so CopyUser must not run after a failed InitForm.
bool frmCopy::copySelectedUser() {
  frmUser user(this);
  user.listHandBack = listHandBack;
  if (!user.InitForm(false)) {
    form::warn(QStringLiteral("There was an error retrieving properties for user ") + selectedText_ +
               QStringLiteral(".  The copy operation will not continue."));
    return false;
  }
  // The order of the arguments matters: box 4 is the home directory and box 5 the profile path,
  // the reverse of their order on screen.
  if (user.CopyUser(txtCopyParam[0]->text(), txtCopyParam[1]->text(), txtCopyParam[2]->text(), txtCopyParam[3]->text(),
                    lstHomeDrive->currentText(), txtCopyParam[4]->text(), txtCopyParam[5]->text()))
    return true;
  form::warn(QStringLiteral("There was an error while attempting to copy user ") + selectedText_ +
             QStringLiteral(".  Please verify that user account's information and try again."));
  return false;
}

bool frmCopy::copySelectedGroup() {
  frmGroup group(this);
  group.listHandBack = listHandBack;
  const int icon = MainWindow().GetSelectedItemIcon();
  // Has to be set before InitForm, which uses Islocal when it words the caption of the candidate
  // list.
  group.Islocal = icon == ObjectKind::local;
  if (!group.InitForm(false)) {
    form::warn(QStringLiteral("There was an error retrieving properties for group ") + selectedText_ +
               QStringLiteral(".  The copy operation will not continue."));
    return false;
  }
  if (group.CopyGroup(txtCopyParam[0]->text(), txtCopyParam[1]->text())) return true;
  form::warn(QStringLiteral("There was an error while attempting to copy group ") + selectedText_ +
             QStringLiteral(".  Please verify that group account's information and try again."));
  return false;
}

void frmCopy::cmdOK_Click() {
  BusyPointer busy(*this);
  bool copied = false;
  // The && keeps the copy from starting until validation has passed. On any failure the dialog
  // stays open with the entries intact, so the user can correct them and press OK again.
  if (CopyObjectType == 1) copied = ValidateUserCopy() && copySelectedUser();
  else if (CopyObjectType == 2) copied = ValidateGroupCopy() && copySelectedGroup();
  if (copied) accept();
}
