/*
 * Shows the lockout and password policy as Yes/No lists with number boxes, and writes the edited
 * values back. The constructor lays out the rows from the two Line tables; the kChoices table then
 * drives loading, clicking and reading for the lists other than the lockout question, which is
 * handled by hand. InitForm must succeed before the dialog is shown, since it fixes the target
 * server and fills read_, the values that later steps fall back on. OK converts the whole form
 * first, then writes the two halves of the policy, and closes only when both were accepted.
 */
#include "console/accounts/frmaccountmodals.h"

#include "console/accounts/accountnetx.h"
#include "console/accounts/policyvalues.h"
#include "console/core/consolecontext.h"
#include "console/core/formbuilder.h"
#include "console/directory/domainlookup.h"

#include "platform/com/error.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using PolicyValues = frmAccountModals::PolicyValues;

// These texts are compared with the lists' current text to decide what was chosen, and kChoices
// points at them, so they are more than captions.
const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");

// One line of the dialog: a prompt and its list or box.
struct Line {
  int prompt;
  const char* caption;
  int list;   // -1: the line holds box `box`
  int box;
};
constexpr Line kLockoutLines[] = {
    {0, "&Should users be locked out due to bad logon attempts?", 0, -1},
    {1, "&How many times can they logon incorrectly before lockout? (1-999)", -1, 0},
    {2, "Ho&w many min. before the bad logon counter is reset? (1-99999)", -1, 1},
    {3, "Sho&uld the lockout period eventually expire automatically?", 1, -1},
    {4, "How &many minutes before the lockout period expires? (1-99999)", -1, 2},
};
// Rows appear in table order, while the numbers are slots in the control arrays, so list 3 stands
// above list 2. They must agree with kChoices: list 3 has prompt 6 and box 3 there, as on the
// second line here. The %1 stays only until SetPolicyCaptions replaces the text of prompt 7.
constexpr Line kPasswordLines[] = {
    {5, "&Can a user's password expire?", 3, -1},
    {6, "&After how many days should it expire? (1-999)", -1, 3},
    {7, "Shoul&d %1 maintain a list of passwords?", 2, -1},
    {8, "How man&y passwords (per user) should it maintain? (1-24)", -1, 4},
    {9, "Must a us&er wait before changing a new password?", 4, -1},
    {10, "H&ow many days must they wait? (1-999)", -1, 5},
    {11, "Can users ha&ve empty (null) passwords?", 5, -1},
    {12, "How ma&ny characters long must they be? (1-14)", -1, 6},
};

// A Yes/No list whose "off" choice stores offValue, and whose box (under
// its prompt) holds the value in unit otherwise. The lockout question (list
// 0) governs three boxes and the expiry list, and has rules of its own.
struct Choice {
  int list, prompt, box;
  // The list text that switches the box off. It is "Yes" for empty passwords, because allowing
  // them means there is no minimum length.
  const QString* offChoice;
  // Works both ways: a value read equal to this shows the list as off, and an off list stores it.
  qint32 offValue;
  qint32 onDefault;   // what the box gets when the choice is turned on
  qint32 unit;
  bool wholeDays;     // the box shows the value rounded to whole units
  bool emptyKeeps;    // an empty box keeps the value read
  // A member pointer lets one loop read and write whichever policy value the row governs.
  qint32 PolicyValues::*field;
};
// Take the MaxPassAge row: "No" in list 3 stores -1 and blanks box 3, while a switch to "Yes"
// offers 45, which OK stores as 45 days in seconds, 3888000.
const Choice kChoices[] = {
    {1, 4, 2, &kNo, 0, 60, policyvalues::kMinutes, false, true, &PolicyValues::LockoutSecs},
    {3, 6, 3, &kNo, -1, 45, policyvalues::kDays, true, false, &PolicyValues::MaxPassAge},
    {2, 8, 4, &kNo, 0, 3, policyvalues::kCount, false, false, &PolicyValues::PassHistory},
    {4, 10, 5, &kNo, 0, 7, policyvalues::kDays, false, false, &PolicyValues::MinPassAge},
    {5, 12, 6, &kYes, 0, 8, policyvalues::kCount, false, false, &PolicyValues::MinPassLength},
};
constexpr int kLockoutCountBox = 0, kLockoutWindowBox = 1, kLockoutChoice = 0, kExpiryChoice = 1;
// Offered each time the user answers "Yes" to the lockout question, even when the policy was read
// with another count.
constexpr qint32 kDefaultLockoutCount = 7;

// List 0 has no row and is handled before this is called; lists 1 to 5 each have one, so the final
// return is only there to complete the function.
const Choice& choiceOfList(int list) {
  for (const Choice& c : kChoices)
    if (c.list == list) return c;
  return kChoices[0];
}

// A row names only its off text, so the on text is the other of the two: "No" for the empty
// password row.
QString onChoice(const Choice& c) { return *c.offChoice == kNo ? kYes : kNo; }

QString shownValue(const Choice& c, qint32 value) {
  return c.wholeDays ? policyvalues::shownWhole(value, c.unit) : policyvalues::shown(value, c.unit);
}

}  // namespace

frmAccountModals::frmAccountModals(QWidget* parent) : QDialog(parent) {
  form::setUpDialog(*this, QStringLiteral("frmAccountModals"), QStringLiteral("Account Lockout / Password Policy"), 0);
  auto* content = new QWidget(this);
  auto* column = new QVBoxLayout(content);
  // Builds one group box from a table. Each control is filed in its member array under the row's
  // own number, which is how the rest of the class finds it.
  auto frameOf = [&](const char* name, const QString& caption, const Line* lines, size_t count) {
    QGroupBox* frame = form::frame(content, QLatin1String(name), caption);
    auto* grid = new QGridLayout(frame);
    for (size_t i = 0; i < count; ++i) {
      const Line& line = lines[i];
      QWidget* input = nullptr;
      if (line.list >= 0) {
        auto* list = new QComboBox(frame);
        list->setObjectName(form::arrayName(QStringLiteral("lblSecList"), line.list));
        list->addItems({kYes, kNo});
        list->setAccessibleName(QString::fromLatin1(line.caption).remove(QLatin1Char('&')));
        // The activated signal comes only from the user, not from setCurrentIndex or
        // setCurrentText, so loading the policy does not run the click handler and replace the
        // values with defaults. It also fires when the same entry is picked again, which puts the
        // default back in the box.
        connect(list, &QComboBox::activated, this, [this, index = line.list] { lblSecList_Click(index); });
        lblSecList[line.list] = list;
        input = list;
      } else {
        txtSecText[line.box] = form::text(frame, form::arrayName(QStringLiteral("txtSecText"), line.box),
                                          QString::fromLatin1(line.caption));
        input = txtSecText[line.box];
      }
      QLabel* prompt = form::label(frame, QString::fromLatin1(line.caption), input);
      prompt->setObjectName(form::arrayName(QStringLiteral("lblSecPrompt"), line.prompt));
      lblSecPrompt[line.prompt] = prompt;
      // A number box's prompt is indented under its question.
      grid->addWidget(prompt, int(i), 0, Qt::AlignLeft);
      if (line.list < 0) prompt->setIndent(16);
      grid->addWidget(input, int(i), 1);
    }
    column->addWidget(frame);
  };
  frameOf("fraLockout", QStringLiteral("Account Lockout Options:"), kLockoutLines, std::size(kLockoutLines));
  frameOf("fraPassword", QStringLiteral("Account Password Options:"), kPasswordLines, std::size(kPasswordLines));
  form::addOkCancel(*this, content, cmdOK, cmdCancel);
  connect(cmdOK, &QPushButton::clicked, this, &frmAccountModals::cmdOK_Click);
}

bool frmAccountModals::InitForm() {
  const DomainContext& domain = console().domain;
  // With no single computer managed, the target is the domain's primary controller; otherwise it
  // is the computer, with two backslashes before its name. The choice is kept because the dialog
  // is modeless: OK must write to the server that was read, even if the main window has moved on.
  target_ = domain.SingleComputerDomain.isEmpty() ? modMain::GetCurrentDomainPDC()
                                                  : QStringLiteral("\\\\") + modMain::GetCurrentDomainName();
  try {
    SetPolicyCaptions();
    return LoadAccountPolicy();
  } catch (const platform::com::Error&) {
    // An error raised by the control counts as a failed read, and the opener then deletes the
    // window.
    return false;
  }
}

void frmAccountModals::SetPolicyCaptions() {
  const QString name = modMain::GetCurrentDomainName();
  setWindowTitle(QStringLiteral("Account Lockout / Password Policy - ") + name);
  const QString shownName = console().domain.SingleComputerDomain.isEmpty() ? name : QStringLiteral("\\\\") + name;
  lblSecPrompt[7]->setText(QStringLiteral("Should ") + shownName + QStringLiteral(" maintain a list of passwords?"));
}

// Off blanks the box as well as disabling it, so callers may pass the text of a value that makes
// no sense to show, such as a MaxPassAge of -1.
void frmAccountModals::setBox(int prompt, int box, bool on, const QString& text) {
  lblSecPrompt[prompt]->setEnabled(on);
  txtSecText[box]->setEnabled(on);
  txtSecText[box]->setText(on ? text : QString());
}

bool frmAccountModals::LoadAccountPolicy() {
  accountnetx::PasswordPolicy password;
  accountnetx::LockoutPolicy lockout;
  // Both reads must succeed before read_ or a control is touched, so a failure leaves no
  // half-filled form.
  if (!accountnetx::GetAccountPolicy1(target_, password)) return false;
  if (!accountnetx::GetAccountPolicy2(target_, lockout)) return false;
  // Filled by position: the order must follow PolicyValues, password fields first and lockout
  // fields after.
  read_ = {password.MinPassLength, password.MaxPassAge, password.MinPassAge, password.LogoffGracePeriod,
           password.PassHistory, lockout.LockoutSecs,   lockout.ResetLockout,  lockout.NumBadAttempts};

  // A count of 0 bad attempts is how the policy says that accounts are not locked out.
  const bool lockoutOn = read_.NumBadAttempts != 0;
  lblSecList[kLockoutChoice]->setCurrentIndex(lockoutOn ? 0 : 1);
  for (int prompt = 1; prompt <= 3; ++prompt) lblSecPrompt[prompt]->setEnabled(lockoutOn);
  setBox(1, kLockoutCountBox, lockoutOn, QString::number(read_.NumBadAttempts));
  setBox(2, kLockoutWindowBox, lockoutOn, policyvalues::shown(read_.ResetLockout, policyvalues::kMinutes));
  lblSecList[kExpiryChoice]->setEnabled(lockoutOn);
  // For example, LockoutSecs 1800 differs from the off value 0, so list 1 shows "Yes" and box 2
  // gets 30 minutes.
  for (const Choice& c : kChoices) {
    const qint32 value = read_.*c.field;
    const bool on = value != c.offValue;
    lblSecList[c.list]->setCurrentText(on ? onChoice(c) : *c.offChoice);
    setBox(c.prompt, c.box, on, shownValue(c, value));
  }
  // This must follow the loop, which has just set list 1 from LockoutSecs. Without a selection the
  // list's text is empty, which readBoxes does not take for "No"; as the box is empty too, the
  // stored lockout time is kept.
  if (!lockoutOn) {
    lblSecList[kExpiryChoice]->setCurrentIndex(-1);
    setBox(4, choiceOfList(kExpiryChoice).box, false, QString());
  }
  return true;
}

void frmAccountModals::lblSecList_Click(int Index) {
  QComboBox* list = lblSecList[Index];
  if (list->currentIndex() < 0) return;
  const QString choice = list->currentText();
  if (Index == kLockoutChoice) {
    const bool on = choice == kYes;
    for (int prompt = 1; prompt <= 4; ++prompt) lblSecPrompt[prompt]->setEnabled(on);
    lblSecList[kExpiryChoice]->setEnabled(on);
    setBox(1, kLockoutCountBox, on, QString::number(kDefaultLockoutCount));
    // The reset time and the expiry below go back to the values last read, not to fixed defaults
    // as the count does.
    setBox(2, kLockoutWindowBox, on, policyvalues::shown(read_.ResetLockout, policyvalues::kMinutes));
    const Choice& expiry = choiceOfList(kExpiryChoice);
    // The expiry list keeps its choice here and is merely disabled; only its box is cleared.
    if (!on) return setBox(expiry.prompt, expiry.box, false, QString());
    const bool expires = read_.LockoutSecs != 0;
    lblSecList[kExpiryChoice]->setCurrentText(expires ? kYes : kNo);
    setBox(expiry.prompt, expiry.box, expires, policyvalues::shown(read_.LockoutSecs, policyvalues::kMinutes));
    return;
  }
  const Choice& c = choiceOfList(Index);
  setBox(c.prompt, c.box, choice != *c.offChoice, QString::number(c.onDefault));
}

bool frmAccountModals::readBoxes(PolicyValues& out) {
  // Starting from the values read carries through what the form does not set: LogoffGracePeriod
  // has no control, and ResetLockout is not read while lockout is off.
  out = read_;
  // The box's number in unit, or a refusal naming its prompt.
  auto read = [this](int prompt, int box, qint32 unit, qint32& into) {
    // No value comes back for text that the policy cannot hold. The user is then told which
    // question is meant, and the first such box ends the reading.
    const std::optional<qint32> value = policyvalues::stored(txtSecText[box]->text(), unit);
    if (value) {
      into = *value;
      return true;
    }
    // Passing both texts to a single arg call keeps a "%2" typed in the box from being replaced in
    // turn.
    form::warn(QStringLiteral("\"%1\" is not a number that the account policy can hold for the question \"%2\".  "
                              "Please enter a whole number of zero or more and try again.")
                   .arg(txtSecText[box]->text(), lblSecPrompt[prompt]->text().remove(QLatin1Char('&'))));
    txtSecText[box]->setFocus();
    return false;
  };
  if (lblSecList[kLockoutChoice]->currentText() != kNo) {
    if (!read(1, kLockoutCountBox, policyvalues::kCount, out.NumBadAttempts)) return false;
    if (!read(2, kLockoutWindowBox, policyvalues::kMinutes, out.ResetLockout)) return false;
  } else {
    out.NumBadAttempts = 0;
  }
  for (const Choice& c : kChoices) {
    // The off choice is tested before the box, because an off box is blank and would otherwise be
    // refused.
    if (lblSecList[c.list]->currentText() == *c.offChoice) {
      out.*c.field = c.offValue;
      continue;
    }
    // Only the lockout time has emptyKeeps set, which lets the form be saved while lockout is off
    // and that box is blank.
    if (c.emptyKeeps && txtSecText[c.box]->text().isEmpty()) continue;
    if (!read(c.prompt, c.box, c.unit, out.*c.field)) return false;
  }
  return true;
}

bool frmAccountModals::SaveAccountPolicy() {
  PolicyValues v;
  if (!readBoxes(v)) return false;
  // Every entry is converted before the first write; the lockout policy is
  // written first, and a write the server refuses is said, naming what was
  // and was not stored.
  const auto refused = [this](const QString& what) {
    form::warn(what + QStringLiteral(" could not be written to ") + target_ +
               QStringLiteral(".  You may have insufficient rights to change the account policy, or the server may not be "
                              "running."));
    return false;
  };
  try {
    if (!accountnetx::SetAccountPolicy2(target_, {v.LockoutSecs, v.ResetLockout, v.NumBadAttempts}))
      return refused(QStringLiteral("The account lockout policy"));
    // The server now holds the new lockout values. If the password half is refused the dialog
    // stays open, and read_ must match the server for the next click or attempt.
    read_.LockoutSecs = v.LockoutSecs;
    read_.ResetLockout = v.ResetLockout;
    read_.NumBadAttempts = v.NumBadAttempts;
    if (!accountnetx::SetAccountPolicy1(target_, {v.MinPassLength, v.MaxPassAge, v.MinPassAge, v.LogoffGracePeriod, v.PassHistory}))
      return refused(QStringLiteral("The account lockout policy was saved, but the password policy"));
  } catch (const platform::com::Error&) {
    return refused(QStringLiteral("The account policy"));
  }
  return true;
}

void frmAccountModals::cmdOK_Click() {
  // A refused entry or write leaves the dialog open with what the user typed.
  if (SaveAccountPolicy()) accept();
}
