// The seam without a script shows real widgets; a timer answers them the way
// a user would.
#include "platform/ui/ui.h"

#include "testsupport/testsupport.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace ui = platform::ui;

namespace {

// Each test sets up the user's action first and then opens the box, because the call blocks in the
// box's own event loop until it closes.
class Widgets : public ::testing::Test {
protected:
  static void SetUpTestSuite() { test::ensureApplication(); }

  // Runs `user` on the modal widget once it is up.
  static void whenShown(std::function<void(QWidget*)> user) {
    // The timer fires only once an event loop runs, here the modal box's own. user is captured by
    // value because whenShown has returned by then.
    QTimer::singleShot(0, qApp, [user] {
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_NE(modal, nullptr);
      user(modal);
    });
  }
};

TEST_F(Widgets, MessageBoxHasTheAskedButtonsIconAndDefault) {
  whenShown([](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Corvana"));
    EXPECT_EQ(box->text(), QStringLiteral("Stop the service?"));
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    // Presses the button that is not the default, so vbYes can only come from the click.
    box->button(QMessageBox::Yes)->click();
  });
  EXPECT_EQ(ui::MsgBox(QStringLiteral("Stop the service?"), ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2), ui::vbYes);
}

TEST_F(Widgets, EscapeGivesCancelWhereTheBoxHasIt) {
  whenShown([](QWidget* w) {
    // Sent straight to the box, so the test does not depend on which window has the keyboard
    // focus.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &escape);
  });
  EXPECT_EQ(ui::MsgBox(QStringLiteral("Save?"), ui::vbYesNoCancel | ui::vbExclamation), ui::vbCancel);
}

TEST_F(Widgets, InputBoxGivesTheTextOrNothingOnCancel) {
  whenShown([](QWidget* w) {
    auto* dialog = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Corvana"));
    EXPECT_EQ(dialog->textValue(), QStringLiteral("OU1"));
    dialog->setTextValue(QStringLiteral("Sales"));
    dialog->accept();
  });
  EXPECT_EQ(ui::InputBox(QStringLiteral("Name:"), QString(), QStringLiteral("OU1")), QStringLiteral("Sales"));

  // The field still holds OU1 when the dialog is rejected, yet the call must return an empty
  // string and not the default text.
  whenShown([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_EQ(ui::InputBox(QStringLiteral("Name:"), QStringLiteral("T"), QStringLiteral("OU1")), QString());
}

}  // namespace
