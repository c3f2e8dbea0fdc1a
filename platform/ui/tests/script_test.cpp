/*
 * Calls the UI entry points while a ui::Script is alive and compares the values returned with the
 * items recorded. Each test makes its own script on the stack, so the queues and the record start
 * empty and the script is gone when the test ends. The order of calls matters, because answers are
 * used up in the order they were queued.
 */
#include "platform/ui/script.h"

#include "testsupport/testsupport.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace ui = platform::ui;

namespace {

class Script : public ::testing::Test {
protected:
  // Runs once, before the first test of the suite. The dialogs built below are widgets, which Qt
  // cannot construct without a QApplication.
  static void SetUpTestSuite() { test::ensureApplication(); }
};

TEST_F(Script, UnansweredMessageBoxesPressTheDefaultButton) {
  // Flags and the result expected with nothing queued. vbYesNo | vbExclamation | vbDefaultButton2
  // is 4 + 48 + 256 = 308: the second of Yes and No is the default, so the result is vbNo.
  const std::pair<int, int> cases[] = {
      {ui::vbOKOnly, ui::vbOK},
      {ui::vbOKCancel | ui::vbQuestion, ui::vbOK},
      {ui::vbAbortRetryIgnore, ui::vbAbort},
      {ui::vbYesNoCancel | ui::vbDefaultButton3, ui::vbCancel},
      {ui::vbYesNo, ui::vbYes},
      {ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2, ui::vbNo},
      {ui::vbYesNo | ui::vbDefaultButton3, ui::vbNo},        // past the last button: the last
      {ui::vbRetryCancel | ui::vbDefaultButton2, ui::vbCancel},
  };
  ui::Script script;
  for (const auto& [flags, result] : cases) EXPECT_EQ(ui::MsgBox(QStringLiteral("?"), flags), result) << flags;
}

TEST_F(Script, AnswersAreTakenInOrderAndEverythingShownIsRecorded) {
  ui::Script script;
  // Each kind of box draws on its own queue, so everything can be queued up front although the
  // calls below mix the kinds.
  script.answer(ui::vbNo).answer(ui::vbRetry).type(QStringLiteral("Sales")).choose(QStringLiteral("/tmp/a.evt"));

  EXPECT_EQ(ui::MsgBox(QStringLiteral("Delete it?"), ui::vbYesNo | ui::vbExclamation), ui::vbNo);
  EXPECT_EQ(ui::InputBox(QStringLiteral("Name:"), QStringLiteral("New OU"), QStringLiteral("OU1")), QStringLiteral("Sales"));
  EXPECT_EQ(ui::MsgBox(QStringLiteral("Failed"), ui::vbRetryCancel | ui::vbCritical, QStringLiteral("Logs")), ui::vbRetry);
  const ui::FileDialog save{QStringLiteral("Save event log file to..."), QStringLiteral("Event Log Files (*.evt)|*.evt"),
                            QStringLiteral("/srv"), QString(), ui::cdlOFNCreatePrompt};
  EXPECT_EQ(ui::GetSaveFileName(save), QStringLiteral("/tmp/a.evt"));
  EXPECT_EQ(ui::InputBox(QStringLiteral("Again:")), QString());            // nothing queued: Cancel
  // The only queued path went to the save dialog, so this one is answered as cancelled.
  EXPECT_EQ(ui::BrowseForFolder(QStringLiteral("Pick"), QStringLiteral("/home")), QString());
  EXPECT_EQ(script.unused(), 0);

  EXPECT_EQ(script.kinds(), (QStringList{"MsgBox", "InputBox", "MsgBox", "GetSaveFileName", "InputBox", "BrowseForFolder"}));
  const auto& s = script.shown();
  EXPECT_EQ(s[0].title, QStringLiteral("Corvana"));
  EXPECT_EQ(s[0].text, QStringLiteral("Delete it?"));
  // The flags are recorded split up: 52 is kept as buttons 4 and icon 48.
  EXPECT_EQ(s[0].buttons, ui::vbYesNo);
  EXPECT_EQ(s[0].icon, ui::vbExclamation);
  EXPECT_EQ(s[1].title, QStringLiteral("New OU"));
  EXPECT_EQ(s[1].value, QStringLiteral("OU1"));
  EXPECT_EQ(s[2].title, QStringLiteral("Logs"));
  EXPECT_EQ(s[2].icon, ui::vbCritical);
  EXPECT_EQ(s[3].text, QStringLiteral("Event Log Files (*.evt)|*.evt"));
  EXPECT_EQ(s[3].value, QStringLiteral("/srv"));
  EXPECT_EQ(s[4].title, QStringLiteral("Corvana"));   // an input box without a title
}

// A dialog as windows of the program build them: controls named, OK accepts.
class NameDialog : public QDialog {
public:
  NameDialog() {
    setObjectName(QStringLiteral("frmName"));
    setWindowTitle(QStringLiteral("Name"));
    name = new QLineEdit(this);
    name->setObjectName(QStringLiteral("txtName"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // saved is filled only by a click on OK, so an empty saved shows that the button was not
    // pressed.
    connect(ok, &QPushButton::clicked, this, [this] {
      saved = name->text();
      accept();
    });
  }
  QLineEdit* name;
  QString saved;
};

TEST_F(Script, DialogRunsAreDrivenByObjectName) {
  ui::Script script;
  // Runs inside ui::exec below. The click calls accept(), and that result is what exec returns.
  script.dialog([](QDialog& d) {
    d.findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("alice"));
    d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  });
  script.dialog(QDialog::Accepted);

  NameDialog first;
  EXPECT_EQ(ui::exec(first), QDialog::Accepted);   // the dialog accepted itself
  EXPECT_EQ(first.saved, QStringLiteral("alice"));

  NameDialog second;
  EXPECT_EQ(ui::exec(second), QDialog::Accepted);  // scripted result, controls untouched
  EXPECT_EQ(second.saved, QString());

  NameDialog third;
  EXPECT_EQ(ui::exec(third), QDialog::Rejected);   // nothing queued: Cancel

  // Ends the test on a wrong count, since the indexing below would run past the end.
  ASSERT_EQ(script.shown().size(), 3u);
  EXPECT_EQ(script.shown()[0].kind, QStringLiteral("exec"));
  EXPECT_EQ(script.shown()[0].text, QStringLiteral("frmName"));
  EXPECT_EQ(script.shown()[0].title, QStringLiteral("Name"));
}

TEST_F(Script, ModelessWindowsAreShownAndRecorded) {
  ui::Script script;
  NameDialog window;
  ui::show(window);
  // Under a script a modeless window is still made visible, besides being recorded.
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(script.kinds(), QStringList{QStringLiteral("show")});
}

TEST_F(Script, AnInnerScriptHandsBackToTheOuterOne) {
  ui::Script outer;
  outer.answer(ui::vbCancel);
  {
    ui::Script inner;
    EXPECT_EQ(ui::MsgBox(QStringLiteral("inner"), ui::vbOKCancel | ui::vbDefaultButton2), ui::vbCancel);
    EXPECT_EQ(inner.shown().size(), 1u);
  }
  // The default here is OK, so vbCancel can only be the answer still queued in outer: inner did
  // not use it, and its end put outer back in charge.
  EXPECT_EQ(ui::MsgBox(QStringLiteral("outer"), ui::vbOKCancel), ui::vbCancel);
  EXPECT_EQ(outer.shown().size(), 1u);
  EXPECT_EQ(outer.unused(), 0);
}

}  // namespace
