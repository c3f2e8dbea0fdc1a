// The General tab: names, password, the eleven account flags, profile, home
// directory, logon script and expiration.
#include "console/accounts/frmuser.h"

#include "console/accounts/accountnetx.h"

#include "console/core/consolecontext.h"
#include "console/core/formbuilder.h"

#include "platform/com/error.h"
#include "platform/status.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimeZone>

namespace com = platform::com;

namespace {

// The directory-only flags: box 5 + i and its userAccountControl bit.
constexpr qint32 kDirectoryBits[] = {0x40000, 0x80000, 0x100000, 0x80, 0x200000, 0x400000};
// Boxes 0 to 4 are for every account; boxes 5 to 10 follow the order of kDirectoryBits, so the two
// must be changed together.
constexpr int kFirstDirectoryBox = 5;

// Bits of the account's UserFlags. Saving changes these three and carries the remaining bits over
// as they were read.
constexpr qint32 kLockout = 16;
constexpr qint32 kCannotChangePassword = 64;
constexpr qint32 kPasswordNeverExpires = 65536;

// Runs one step of a loader or writer; a raised error is remembered in failed.
template <typename F>
void step(bool& failed, F&& body) {
  // A raised error skips what is left of that body, and the caller goes on with its next step.
  // failed is set but never cleared here, so one flag can gather the outcome of several steps.
  try {
    body();
  } catch (const com::Error&) {
    failed = true;
  }
}

// UTC keeps the day from shifting with the time zone of the computer the console runs on.
QDateTime utcMidnight(const QDate& day) { return QDateTime(day, QTime(0, 0), QTimeZone::utc()); }

}  // namespace

// A new account is filled from the settings alone and returns early. An existing one is read in
// separate steps, so that one unreadable property does not keep the others from being shown.
void frmUser::LoadGeneralProperties() {
  const Settings& settings = console().settings;
  txtPassword->setText(settings.DefaultPassword);
  if (CreatingUser) {
    // The low four bits stand for boxes 0, 2, 3 and 4, in that order. A value of 5, which is 1 +
    // 4, checks boxes 0 and 3. Box 1, the lockout, has no bit and is disabled, as a new account
    // cannot be locked yet.
    const qint32 defaults = settings.UserDefaults;
    chkUserParams[0]->setChecked(defaults & 1);
    chkUserParams[2]->setChecked(defaults & 2);
    chkUserParams[3]->setChecked(defaults & 4);
    chkUserParams[4]->setChecked(defaults & 8);
    chkUserParams[1]->setEnabled(false);
    if (DirectoryMode)
      for (int i = 0; i < 6; ++i) {
        QCheckBox* box = chkUserParams[size_t(kFirstDirectoryBox + i)];
        box->setEnabled(true);
        box->show();
        // These are bits of the settings, not of userAccountControl: box 5 takes 0x10 and each
        // next box the next bit, up to 0x200 for box 10.
        box->setChecked(defaults & (0x10 << i));
      }
    lstHomeDrive->setCurrentIndex(0);
    return;
  }
  bool failed = false;
  // Read outside the steps, so an account whose name cannot be read raises its error to the
  // caller.
  const QString name = NTUser.get("Name").toString();
  step(failed, [&] {
    txtUserName->setText(name);
    txtFullName->setText(NTUser.get("FullName").toString());
    txtDescription->setText(NTUser.get("Description").toString());
  });
  // The box has the opposite sense of the property: checked means the account is enabled.
  step(failed, [&] { chkUserParams[0]->setChecked(!NTUser.get("AccountDisabled").toBool()); });
  step(failed, [&] {
    const bool locked = NTUser.get("IsAccountLocked").toBool();
    chkUserParams[1]->setChecked(locked);
    // A locked account can be unlocked here, but an unlocked one cannot be locked. Saving relies
    // on the enabled state to see that an unlock was asked for.
    chkUserParams[1]->setEnabled(locked);
  });
  step(failed, [&] {
    chkUserParams[2]->setChecked(accountnetx::IsFlagSet(PDCName, name, kCannotChangePassword));
    chkUserParams[3]->setChecked(accountnetx::IsFlagSet(PDCName, name, kPasswordNeverExpires));
    chkUserParams[4]->setChecked(accountnetx::IsPassChangeEminent(PDCName, name));
  });
  if (DirectoryMode) {
    // Flags that cannot be read are hidden, and left on the account as they are.
    directoryFlagsUnread_ = failed;
    // Earlier failures have been kept in directoryFlagsUnread_. Cleared here so that in directory
    // mode they do not also block the expiration, which depends on the steps that follow.
    failed = false;
    if (!directoryFlagsUnread_) step(directoryFlagsUnread_, [&] {
        // Read before any box is shown, so an error here leaves all six hidden.
        const qint32 control = DirectoryUser.call("Get", {QStringLiteral("userAccountControl")}).toInt();
        for (int i = 0; i < 6; ++i) {
          QCheckBox* box = chkUserParams[size_t(kFirstDirectoryBox + i)];
          box->setEnabled(true);
          box->show();
          box->setChecked(control & kDirectoryBits[i]);
        }
      });
  }
  step(failed, [&] {
    txtLogonInfo[0]->setText(NTUser.get("Profile").toString());
    txtLogonInfo[1]->setText(NTUser.get("HomeDirectory").toString());
  });
  step(failed, [&] {
    const QString drive = NTUser.call("Get", {QStringLiteral("HomeDirDrive")}).toString();
    // An empty drive selects entry 0, which stands for no drive. The search ignores case, so "h:"
    // finds "H:"; a drive that is not listed leaves the choice as it was.
    const int at = drive.isEmpty() ? 0 : lstHomeDrive->findText(drive, Qt::MatchFixedString);
    if (at >= 0) lstHomeDrive->setCurrentIndex(at);
  });
  step(failed, [&] { txtLogonInfo[2]->setText(NTUser.get("LoginScript").toString()); });
  bool neverExpires = false;
  try {
    const QDateTime expires = NTUser.get("AccountExpirationDate").toDateTime();
    // The stored moment is the midnight that ends the last valid day, so the day before it is
    // shown. Midnight at the start of the 11th shows as the 10th, and saving adds the day again.
    dtAccountExpiration->setDate(expires.toUTC().date().addDays(-1));
  } catch (const com::Error& e) {
    if (e.number == platform::E_ADS_PROPERTY_NOT_FOUND) neverExpires = true;   // the account never expires
    else failed = true;
  }
  // After a failure the expiration shows "Never" and is left as it is on OK.
  expirationUnread_ = failed;
  const bool never = failed || neverExpires;
  optAccountExpiration[never ? 0 : 1]->setChecked(true);
  dtAccountExpiration->setEnabled(!never);
}

// The path and the drive have to agree: a UNC path needs a drive letter and any other path must
// have none. An empty path passes whatever the drive is.
bool frmUser::checkHomeDirectory() {
  const QString home = txtLogonInfo[1]->text();
  // Entry 0 and no choice at all both count as no drive, here and when the drive is written.
  const bool local = lstHomeDrive->currentIndex() <= 0;
  if (home.isEmpty()) return true;
  if (home.startsWith(QLatin1String("\\\\")) && local) {
    form::warn(QStringLiteral("If Home Directory references a remote UNC path, you must specify a drive letter to map to the share."));
    return false;
  }
  if (!home.startsWith(QLatin1String("\\\\")) && !local) {
    form::warn(QStringLiteral("In order to map a drive for the user's home directory, you must specify a valid UNC path."));
    return false;
  }
  return true;
}

bool frmUser::SaveGeneralProperties() {
  // Every check first: nothing reaches the account before they all pass.
  if (!checkHomeDirectory()) return false;
  // Turns a refused value into a warning with the focus on a field to correct, and returns false
  // so that the save stops at the first refusal.
  const auto check = [&](const std::function<void()>& write, const QString& message, QWidget* focus) {
    try {
      write();
      return true;
    } catch (const com::Error&) {
      form::warn(message);
      focus->setFocus();
      return false;
    }
  };
  if (!check([&] { NTUser.put("FullName", txtFullName->text()); },
             QStringLiteral("You have entered an invalid full name.  Please correct this and then try again."), txtFullName))
    return false;
  if (!check([&] { NTUser.put("Description", txtDescription->text()); },
             QStringLiteral("You have entered an invalid description.  Please correct this and then try again."), txtDescription))
    return false;
  // Never looked at: the steps that use it may fail without a message and without stopping the
  // save.
  bool ignored = false;
  step(ignored, [&] {
    NTUser.put("AccountDisabled", !chkUserParams[0]->isChecked());
    // Starts from the bits as read, so flags without a box are kept. With 65552 (65536 + 16),
    // clearing the lockout box gives 65536, and checking box 2 as well gives 65600.
    qint32 flags = NTUser.call("Get", {QStringLiteral("UserFlags")}).toInt();
    if (chkUserParams[1]->isEnabled() && !chkUserParams[1]->isChecked()) flags &= ~kLockout;
    flags = chkUserParams[2]->isChecked() ? flags | kCannotChangePassword : flags & ~kCannotChangePassword;
    flags = chkUserParams[3]->isChecked() ? flags | kPasswordNeverExpires : flags & ~kPasswordNeverExpires;
    NTUser.call("Put", {QStringLiteral("UserFlags"), flags});
  });
  step(ignored, [&] { NTUser.put("Profile", txtLogonInfo[0]->text()); });
  if (!check(
          [&] {
            // No drive is written as an empty text, which also removes a drive the account had
            // before.
            NTUser.call("Put", {QStringLiteral("HomeDirDrive"), lstHomeDrive->currentIndex() <= 0 ? QString() : lstHomeDrive->currentText()});
            NTUser.put("HomeDirectory", txtLogonInfo[1]->text());
          },
          QStringLiteral("You have entered an invalid home directory.  Please correct this and then try again."), txtLogonInfo[1]))
    return false;
  if (!check([&] { NTUser.put("LoginScript", txtLogonInfo[2]->text()); },
             QStringLiteral("You have entered an invalid logon script.  Please correct this and then try again."), txtLogonInfo[2]))
    return false;
  if (!expirationUnread_)
    step(ignored, [&] {
      // "Never" is written as the first midnight of 1970; otherwise the day after the one shown,
      // the reverse of the step taken on loading.
      NTUser.put("AccountExpirationDate", optAccountExpiration[0]->isChecked() ? utcMidnight(QDate(1970, 1, 1))
                                                                                : utcMidnight(dtAccountExpiration->date().addDays(1)));
    });
  // The password last: a refused one (too short, against the policy) leaves
  // the account as it was.
  if (!CreatingUser && passwordChosen_ &&
      !check([&] { NTUser.call("SetPassword", {txtPassword->text()}); },
             QStringLiteral("You have entered an invalid password.  Please correct this and then try again."), txtDescription))
    return false;
  // The home directory once every value was accepted; its failure is told
  // but does not stop the save.
  if (console().settings.HomeDir) CreateHomeDirectory();
  return true;
}

// Writes the six directory flags in one go and sends them with SetInfo. Errors are not caught here
// and reach the caller. Flags that could not be read are not written, because their hidden boxes
// say nothing about the account.
void frmUser::SaveDirectoryAccountFlags() {
  if (!DirectoryMode || directoryFlagsUnread_) return;
  // Reloaded: the account's own write may have changed other bits since.
  DirectoryUser.call("GetInfo");
  // Bits outside kDirectoryBits stay as the directory has them: 512 with box 8 checked, bit 0x80,
  // becomes 640.
  qint32 control = DirectoryUser.call("Get", {QStringLiteral("userAccountControl")}).toInt();
  for (int i = 0; i < 6; ++i)
    control = chkUserParams[size_t(kFirstDirectoryBox + i)]->isChecked() ? control | kDirectoryBits[i] : control & ~kDirectoryBits[i];
  DirectoryUser.call("Put", {QStringLiteral("userAccountControl"), control});
  DirectoryUser.call("SetInfo");
}
