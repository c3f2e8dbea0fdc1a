/*
 * Builds the dialog for one start-up item and carries out the deletions it offers. The constructor
 * lays out empty controls. InitForm then keeps a copy of the item in details_, fills the controls
 * and decides which are visible or enabled, so it has to run before the dialog is of use. The
 * click handlers work from that copy and from the path box, whose text the user may have changed.
 * Each deletion ends early if a question is declined, and its button is disabled once it has run
 * through.
 */
#include "console/computer-admin/frmstartupprogramdetails.h"

#include "console/computer-admin/frmdeletionwarning.h"
#include "console/computer-admin/startuppaths.h"
#include "console/core/formbuilder.h"
#include "console/core/shellhelpers.h"

#include "common/didovov.h"
#include "platform/files/computerfiles.h"
#include "platform/ui/ui.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui = platform::ui;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The system's description of a file error, as a failed deletion reports it.
QString describeFileError(platform::Status status) {
  // A status without a text of its own is shown by number: 32 gives "Error 32."
  switch (status) {
    case platform::ERROR_FILE_NOT_FOUND: return QStringLiteral("The system cannot find the file specified.");
    case platform::ERROR_PATH_NOT_FOUND: return QStringLiteral("The system cannot find the path specified.");
    case platform::ERROR_ACCESS_DENIED: return QStringLiteral("Access is denied.");
    case platform::ERROR_BAD_NETPATH: return QStringLiteral("The network path was not found.");
    case platform::ERROR_BAD_NET_NAME: return QStringLiteral("The network name cannot be found.");
    case platform::ERROR_INVALID_NAME: return QStringLiteral("The filename, directory name, or volume label syntax is incorrect.");
    default: return QStringLiteral("Error ") + QString::number(status) + QLatin1Char('.');
  }
}

}  // namespace

frmStartupProgramDetails::frmStartupProgramDetails(QWidget* parent) : QDialog(parent) {
  form::setUpDialog(*this, QStringLiteral("frmStartupProgramDetails"), QStringLiteral("Startup Object Properties"), 0);
  auto* layout = new QVBoxLayout(this);
  auto* facts = new QGridLayout;
  // The box is created before its label because the label's call takes the box as an argument.
  for (int i = 0; i < 3; ++i) {
    // Named after its label once the item is known.
    txtParam[i] = form::text(this, form::arrayName(QStringLiteral("txtParam"), i), QStringLiteral("Detail %1").arg(i + 1));
    txtParam[i]->setReadOnly(true);
    txtParam[i]->setBackgroundRole(QPalette::Button);
    lblParam[i] = form::label(this, QString(), txtParam[i]);
    lblParam[i]->setObjectName(form::arrayName(QStringLiteral("lblParam"), i));
    facts->addWidget(lblParam[i], i, 0);
    facts->addWidget(txtParam[i], i, 1);
  }
  layout->addLayout(facts);

  QGroupBox* frame = form::frame(this, QStringLiteral("fraPath"), QStringLiteral("&Path to Object:"));
  auto* frameLayout = new QVBoxLayout(frame);
  txtPathToObject = new QPlainTextEdit(frame);
  txtPathToObject->setObjectName(QStringLiteral("txtPathToObject"));
  txtPathToObject->setAccessibleName(QStringLiteral("Path to Object"));
  // Tab moves on to the buttons instead of being typed into the path.
  txtPathToObject->setTabChangesFocus(true);
  txtPathToObject->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtPathToObject->setMaximumHeight(70);
  frameLayout->addWidget(txtPathToObject);
  auto* actions = new QHBoxLayout;
  cmdViewObjProps = form::button(frame, QStringLiteral("cmdViewObjProps"), QStringLiteral("&View Properties..."));
  cmdDeleteReg = form::button(frame, QStringLiteral("cmdDeleteReg"), QStringLiteral("&Delete Registry Entries"));
  cmdDeleteFile = form::button(frame, QStringLiteral("cmdDeleteFile"), QStringLiteral("Delete &File(s)"));
  for (QPushButton* b : {cmdViewObjProps, cmdDeleteReg, cmdDeleteFile}) actions->addWidget(b);
  frameLayout->addLayout(actions);
  layout->addWidget(frame);

  lblInstructions = form::label(this, QString());
  lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
  layout->addWidget(lblInstructions);
  QPushButton* cmdOK = form::button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
  cmdOK->setDefault(true);
  layout->addWidget(cmdOK, 0, Qt::AlignRight);

  connect(cmdViewObjProps, &QPushButton::clicked, this, &frmStartupProgramDetails::cmdViewObjProps_Click);
  connect(cmdDeleteReg, &QPushButton::clicked, this, &frmStartupProgramDetails::cmdDeleteReg_Click);
  connect(cmdDeleteFile, &QPushButton::clicked, this, &frmStartupProgramDetails::cmdDeleteFile_Click);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void frmStartupProgramDetails::InitForm(const StartupObjectDetails& details) {
  // The deletion handlers read this copy, so the caller's structure need not outlive the call.
  // FileToDelete in it may later be changed by cmdDeleteFile_Click.
  details_ = details;
  const QString labels[3] = {details.Label1, details.Label2, details.Label3};
  const QString texts[3] = {details.Text1, details.Text2, details.Text3};
  // An empty label hides both the label and its box, whatever the text holds: with only Label1 and
  // Label2 set, the third row disappears.
  for (int i = 0; i < 3; ++i) {
    lblParam[i]->setText(labels[i]);
    txtParam[i]->setText(texts[i]);
    txtParam[i]->setAccessibleName(labels[i]);
    lblParam[i]->setVisible(!labels[i].isEmpty());
    txtParam[i]->setVisible(!labels[i].isEmpty());
  }
  txtPathToObject->setPlainText(details.ObjectPath);
  lblInstructions->setText(details.Instructions);
  // An empty list means there is nothing to delete, so the matching button stays grey. Both
  // buttons are set on each call, which also undoes the disabling left by an earlier deletion.
  cmdDeleteReg->setEnabled(!details.RegKey.isEmpty());
  cmdDeleteFile->setEnabled(!details.FileToDelete.isEmpty());
}

// Uses the text in the box, not details_.ObjectPath, so a corrected path can be checked here
// before the file is deleted.
void frmStartupProgramDetails::cmdViewObjProps_Click() { modMain::ShowFileProperties(txtPathToObject->toPlainText()); }

void frmStartupProgramDetails::cmdDeleteFile_Click() {
  // A reference, so the correction below is stored in details_ and still holds if the user cancels
  // and clicks again.
  QStringList& files = details_.FileToDelete;
  if (files.isEmpty()) return;
  const QString shown = txtPathToObject->toPlainText();
  // The box stands for the first file only; further files keep the paths InitForm was given. A
  // difference in case alone is ignored, as Windows file names are not case-sensitive.
  if (shown.compare(files.first(), Qt::CaseInsensitive) != 0) files.first() = shown;
  // The computer named the path: only a file below its administrative shares is deleted.
  for (const QString& file : files)
    if (!startuppaths::isDeletableFile(details_.ComputerName, file)) {
      ui::MsgBox(QStringLiteral("Corvana deletes only files that lie within an administrative share (C$, ADMIN$) of \\\\") +
                     details_.ComputerName + QStringLiteral(".  The following path does not, and nothing was deleted:") + kCrLf + file,
                 ui::vbExclamation);
      // The whole list is checked before the first deletion, so one rejected path among three
      // means that none of the three is deleted.
      return;
    }
  // The question lists the paths after the correction, so the user confirms exactly what is passed
  // to DeleteFile. frmDeletionWarning comes second, and a refusal at either point leaves the files
  // untouched.
  if (ui::MsgBox(QStringLiteral("Are you sure you want to delete the following file?") + kCrLf + files.join(kCrLf),
                 ui::vbQuestion | ui::vbYesNo) != ui::vbYes)
    return;
  if (!frmDeletionWarning::ask(this)) return;
  platform::Status failure = platform::ERROR_SUCCESS;
  // A failure does not stop the loop, and failure holds the last error met. If the first file is
  // denied and the third is not found, the third one's text is shown, even though the second may
  // be gone.
  for (const QString& file : files)
    if (const platform::Status s = platform::files::DeleteFile(file); s != platform::ERROR_SUCCESS) failure = s;
  if (failure != platform::ERROR_SUCCESS) {
    ui::MsgBox(QStringLiteral("The following error occurred when trying to delete the file:  ") + describeFileError(failure),
               ui::vbExclamation);
    // The button stays enabled here, so the user can correct the path and try again.
    return;
  }
  ui::MsgBox(QStringLiteral("The file was deleted successfully!"), ui::vbInformation);
  cmdDeleteFile->setEnabled(false);
}

void frmStartupProgramDetails::cmdDeleteReg_Click() {
  if (!frmDeletionWarning::ask(this) || details_.RegKey.isEmpty()) return;
  // OpenRemoteReg gets a local copy, so whatever it does with the name leaves details_ unchanged.
  QString server = details_.ComputerName;
  const Didovov::Handle hive = Didovov::OpenRemoteReg(server, details_.RegHive);
  if (!hive) {
    ui::MsgBox(QStringLiteral("Corvana could not gain access to the registry on ") + server +
                   QStringLiteral(" to delete the desired key(s)/value(s)."),
               ui::vbExclamation);
    return;
  }
  const QStringList& keys = details_.RegKey;
  const QStringList& values = details_.RegValueToDelete;
  // Keys and values are paired by index. With no values at all, each key is deleted itself. With
  // two keys and one value, the first key loses that value and the second is left alone, so a
  // short value list never turns into the deletion of a whole key.
  for (qsizetype i = 0; i < keys.size(); ++i) {
    if (values.isEmpty()) Didovov::DeleteKey(keys[i], hive);
    else if (i < values.size()) Didovov::DeleteRemoteKeyValue(keys[i], values[i], hive);
  }
  // Closed before the message box, so the connection is not held open while the user reads.
  Didovov::CloseKeyHandle(hive);
  // The loop above collects no results, so the text speaks of an attempt and sends the user to the
  // list to check.
  ui::MsgBox(QStringLiteral("An attempt was made to delete one or more registry entries.  Please check the Startup Program(s) tab to "
                            "see if they were successfully removed."),
             ui::vbInformation);
  cmdDeleteReg->setEnabled(false);
}
