// The share editor's writes: Submit (create, rename or change a share, its
// permissions and user limit), the restore of the old share when a change
// fails half-way, and Cancel.
#include "console/computer-admin/frmsharesedit.h"

#include "console/computer-admin/adminnetx.h"
#include "console/computer-admin/frmshares.h"
#include "console/computer-admin/reportlist.h"

#include "platform/adsi/adsi.h"
#include "platform/com/error.h"
#include "platform/outside/acleditor.h"
#include "platform/ui/ui.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>

namespace com = platform::com;
namespace ui = platform::ui;

namespace {

// submitFailed compares an error's number, cast to signed 32 bits, with these three codes, so they
// are held in the same signed form.
constexpr qint32 kUnspecified = qint32(0x80004005);
constexpr qint32 kNotFound = qint32(0x80070002);
constexpr qint32 kInvalidName = qint32(0x8007007B);
// cmdSubmit_Click and userLimit() share this bound; it also keeps the cast from double to qint32
// in range.
constexpr qint32 kMaxUserLimit = 16777216;

// Callers pass the very list they gave to the editor's call, because the error code is read from
// its last element; each list therefore ends in a 0 slot. The low 16 bits go under 0x8007: code 5
// is thrown as 0x80070005.
void raiseIfRefused(const QVariant& answer, const QVariantList& args) {
  if (answer.toBool()) return;
  const quint32 code = quint32(args.last().toInt());
  throw com::Error::of(platform::HRESULT(0x80070000u | (code & 0xFFFF)), QStringLiteral("AclEditor"));
}

}  // namespace

QString frmSharesEdit::containerPath() const {
  return QStringLiteral("WinNT://") + currDomain_ + QLatin1Char('/') + computer_ + QStringLiteral("/lanmanserver");
}

// In ADSI, Create and put only fill a local object; the server gets the share at SetInfo. Both
// callers run this inside a try for com::Error.
void frmSharesEdit::createShare(const QString& name, const QString& path, const QString& comment) {
  com::Object container = platform::adsi::GetObject(containerPath());
  const com::Object share = container.call("Create", {QStringLiteral("FileShare"), name}).value<com::Object>();
  share.put("Path", path);
  share.put("Description", comment);
  share.call("SetInfo");
  container.release();
}

void frmSharesEdit::writePermissions(const QString& share, const QList<ShareRight>& entries) {
  // The whole list is built first, then set in one step: a trustee that does
  // not resolve fails the write before anything is changed.
  const QString server = QStringLiteral("\\\\") + computer_;
  const QString object = server + QLatin1Char('\\') + share;
  const com::Object editor = platform::outside::CreateAclEditor();
  QVariantList init{server, share, qint32(0)};
  raiseIfRefused(editor.call("InitShareAcl", init), init);
  // Allowing entries set each account's access; denying ones are added after
  // them, so that setting an account's access cannot wipe its denial.
  for (const bool denying : {false, true}) {
    for (const ShareRight& right : entries) {
      const bool asLoaded = !right.sid.isEmpty();
      // Only a loaded entry, one with a SID, can deny. A row added in the window belongs to the
      // first pass and is skipped in the second.
      if ((asLoaded && right.deny) != denying) continue;
      const qint32 mask = asLoaded ? qint32(right.mask) : maskOf(right.permission);
      // An entry whose mask comes out as 0 is left out of the new list, which is why
      // cmdSubmit_Click stops earlier on an added row without a usable permission.
      if (!mask) continue;
      QString domain, sid;
      // A loaded entry is written back by its SID, with no name lookup. For an added row the name
      // is looked up, and the plain account name is used if that fails.
      const QString trustee =
          asLoaded ? right.sid : adminnetx::GetSIDFromName(server, right.account, domain, sid) ? sid : right.account;
      // Mode 3 goes with the denying pass and 2 with the allowing one; the final 0 is the slot
      // raiseIfRefused reads.
      QVariantList add{computer_, object, qint32(5), trustee, mask, qint32(denying ? 3 : 2), qint32(0), qint32(0)};
      raiseIfRefused(editor.call("AddAccessEntry", add), add);
    }
  }
  QVariantList apply{qint32(0)};
  raiseIfRefused(editor.call("ApplyAcl", apply), apply);
}

// Returns -1 when the second option is chosen, and also when the text is empty, not a number or
// out of range. A fraction is cut off: "12.7" gives 12.
qint32 frmSharesEdit::userLimit() const {
  if (optUserLimit[1]->isChecked()) return -1;
  bool numeric = false;
  const double value = txtUserLimit->text().trimmed().toDouble(&numeric);
  return numeric && value >= 0 && value <= kMaxUserLimit ? qint32(value) : -1;
}

void frmSharesEdit::setUserLimit(const QString& share, qint32 limit) { adminnetx::SetShareUserLimit(computer_, share, limit); }

void frmSharesEdit::refillParent() {
  if (parent_) parent_->InitFileShareList();
}

// The checks come first, and each one that fails returns with the window open and nothing written.
// After them one of three branches writes the share; the window closes only if no com::Error was
// thrown.
void frmSharesEdit::cmdSubmit_Click() {
  if (lvwWithRights->rowCount() == 0) {
    ui::MsgBox(QStringLiteral("You must explicitly give one or more users/groups rights to the share in order to continue!"),
               ui::vbExclamation);
    if (lvwDomainGroupsUsers->isVisible()) lvwDomainGroupsUsers->setFocus();
    return;
  }
  const QString limitText = txtUserLimit->text().trimmed();
  bool numeric = false;
  const double limit = limitText.toDouble(&numeric);
  if (!limitText.isEmpty() && !numeric) {
    ui::MsgBox(QStringLiteral("The user limit must be a number.  Please fix this field before updating the share information."),
               ui::vbExclamation);
    txtUserLimit->setFocus();
    return;
  }
  // The range counts only while the first option is chosen, whereas the text above must be numeric
  // under either option. 16777216 passes and 16777217 is refused.
  if (optUserLimit[0]->isChecked() && !limitText.isEmpty() && (limit < 0 || limit > kMaxUserLimit)) {
    ui::MsgBox(QStringLiteral("The user limit must be a number from 0 to %1.  Please fix this field before updating the share "
                              "information.").arg(kMaxUserLimit),
               ui::vbExclamation);
    txtUserLimit->setFocus();
    return;
  }
  // writePermissions would drop such a row without a word and the account would lose its access,
  // so the user has to decide first.
  for (const ShareRight& row : rightsRows()) {
    if (!row.sid.isEmpty() || maskOf(row.permission)) continue;
    ui::MsgBox(QStringLiteral("Give ") + row.account +
                   QStringLiteral(" Read, Change or Full Control, or remove it from the list, before updating the share: its "
                                  "present access cannot be written back as it is."),
               ui::vbExclamation);
    lvwWithRights->setFocus();
    return;
  }
  setCursor(Qt::WaitCursor);
  // Lets the wait cursor appear before the calls below block the window.
  QCoreApplication::processEvents();
  const QString name = txtShareName->text(), path = txtSharePath->text(), comment = txtComment->text();
  const QString created = name.toUpper();
  bool made = false;   // this Submit made a share that is not finished yet
  try {
    if (creating_) {
      createShare(created, path, comment);
      // Set only once createShare has returned. If the name is already taken, createShare throws
      // with made still false, and the handler does not delete the share that was there before.
      made = true;
      setUserLimit(created, userLimit());
      writePermissions(name, rightsRows());
      // Cleared before the refill, so that an error from refilling the list cannot delete a
      // finished share.
      made = false;
      refillParent();
    } else if (name != oldName_ || path != oldPath_) {
      // A new path may come with an unchanged name, so the old share has to go before one can be
      // created under that name. oldShareDeleted_ is set before the create, so the handler and
      // Cancel know there is something to put back.
      adminnetx::DeleteShare(computer_, oldName_);
      oldShareDeleted_ = true;
      createShare(created, path, comment);
      made = true;
      writePermissions(name, rightsRows());
      setUserLimit(created, userLimit());
      made = false;
      refillParent();
    } else {
      // With name and path unchanged the share stays in place and only its comment, rights and
      // limit are written.
      adminnetx::SetShareComment(computer_, name, comment);
      writePermissions(name, rightsRows());
      setUserLimit(oldName_, userLimit());
    }
  } catch (const com::Error& e) {
    unsetCursor();
    // A share this Submit made but could not finish does not stay behind.
    if (made) adminnetx::DeleteShare(computer_, created);
    submitFailed(e);
    if (!creating_) restoreOldShare();
    if (made || oldShareDeleted_) refillParent();
    return;
  }
  unsetCursor();
  close();
}

// The message depends on the code alone, and the focus moves to the name or the path box where the
// code points to one of them.
void frmSharesEdit::submitFailed(const com::Error& e) {
  const qint32 code = qint32(e.number);
  if (code == kUnspecified) {
    ui::MsgBox(QStringLiteral("You have either entered an invalid share name, or a share name that already exists.\nPlease try again."),
               ui::vbExclamation);
    txtShareName->setFocus();
  } else if (code == kNotFound || code == kInvalidName) {
    ui::MsgBox(QStringLiteral("You have entered an invalid share path.  Please try again."), ui::vbExclamation);
    txtSharePath->setFocus();
  } else {
    // The number shown is the distance from 0x80040000: 0x80070005 appears as 196613.
    const qint32 n = qint32(quint32(code) - 0x80040000u);
    ui::MsgBox(e.description + QStringLiteral("\nADSI Error Number ") + QString::number(n) + QStringLiteral(" occurred."),
               ui::vbExclamation);
  }
}

// The flag stays set after a restore, so this can run again from Cancel; the path lookup then ends
// it if the old share is already back.
void frmSharesEdit::restoreOldShare() {
  if (!oldShareDeleted_) return;
  QString path;
  if (adminnetx::GetSharePath(computer_, oldName_, path)) return;   // it is there: nothing to put back
  try {
    createShare(oldName_, oldPath_, oldComment_);
    writePermissions(oldName_, oldEntries_);
    adminnetx::SetShareUserLimit(computer_, oldName_, oldUserLimit_);
  } catch (const com::Error&) {
    // Putting the share back ends silently at the first failure.
  }
}

// The editor stays open after a failed Submit, so Cancel makes another attempt at the restore
// before closing.
void frmSharesEdit::cmdCancel_Click() {
  if (!creating_ && oldShareDeleted_) {
    restoreOldShare();
    refillParent();
  }
  close();
}
