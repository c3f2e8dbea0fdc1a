// The password window: its checks, and the password handed to the user
// dialog's box only when they pass.
#include "console/accounts/tests/accountstest.h"

#include "console/accounts/frmchangepassword.h"

#include "platform/ui/script.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace ui = platform::ui;

namespace {

// The cases follow the order of the checks: an empty password, an empty confirmation, a mismatch,
// then the length. "abcde" matches its confirmation, so only its 5 characters against the minimum
// of 6 can refuse it.
TEST(frmChangePassword, RefusesEmptyMismatchedAndShortPasswords) {
  accountstest::Console console("users-nt.json");
  struct Case {
    const char* password;
    const char* confirm;
    const char* message;   // nullptr: accepted
  } cases[] = {
      {"", "", "You must enter a new password to continue."},
      {"secret1", "", "You must confirm the new password to continue."},
      {"secret1", "secret2", "The confirming password does not match.  Please try again."},
      {"abcde", "abcde", "The new password must confirm to the domain/computer account policy of being 6 characters long or "
                         "greater.  Please try again."},
      {"secret1", "secret1", nullptr},
  };
  for (const Case& c : cases) {
    // Stands for the user dialog's password box. Its text must survive every refusal, or the user
    // dialog would take a refused password for a new one.
    QLineEdit target(QStringLiteral("$$$$"));
    frmChangePassword dialog;
    dialog.InitForm(QStringLiteral("\\\\NTPDC"), QStringLiteral("LEGACY"), &target);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Set New Password"));
    // The minimum is known once InitForm has run, before anything is typed.
    EXPECT_EQ(dialog.MinimumLength(), 6);
    // Created after InitForm, so the count below covers the click on OK alone.
    ui::Script script;
    dialog.txtNewPassword->setText(QString::fromLatin1(c.password));
    dialog.txtConfirmPassword->setText(QString::fromLatin1(c.confirm));
    dialog.cmdOK->click();
    if (c.message) {
      ASSERT_EQ(script.shown().size(), 1u) << c.password;
      EXPECT_EQ(script.shown()[0].text, QString::fromLatin1(c.message));
      EXPECT_EQ(target.text(), QStringLiteral("$$$$"));
      EXPECT_EQ(dialog.txtConfirmPassword->text(), QString::fromLatin1(c.confirm));   // neither box is cleared
      // Rejected is also the result of a dialog not yet closed, so this shows only that OK did not
      // accept.
      EXPECT_EQ(dialog.result(), QDialog::Rejected);
    } else {
      EXPECT_TRUE(script.shown().empty());
      EXPECT_EQ(target.text(), QStringLiteral("secret1"));
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
  }
}

}  // namespace
