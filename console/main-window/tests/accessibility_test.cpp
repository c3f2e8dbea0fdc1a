// Every control a user can reach from the keyboard on the main window and
// the start-up and settings windows carries a name that assistive technology reads: the
// walk asks Qt's accessibility layer, as a screen reader does, so a label's
// buddy, a button's caption and an explicit accessible name all count.
#include "console/main-window/tests/mainwindowtest.h"

#include "console/app/frmaddonmanager.h"
#include "console/app/frmappsettings.h"
#include "console/app/frmauthenticate.h"
#include "console/app/frmstartup.h"
#include "console/directory/frmdomainconfig.h"
#include "console/directory/frmloadconfiguration.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QTreeView>
#include <QWidget>

namespace {

QString accessibleName(QObject* object) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
  return face ? face->text(QAccessible::Name).trimmed() : QString();
}

// Whether a screen reader announces the control by a name: its own
// accessible name, a label that names it (a buddy), or a caption. For a
// field or chooser whose "name" is only what it holds, that does not count.
bool isNamed(QWidget* w) {
  if (!w->accessibleName().trimmed().isEmpty()) return true;
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
  if (!face) return false;
  if (!face->relations(QAccessible::Label).isEmpty()) return true;
  const QString name = face->text(QAccessible::Name).trimmed();
  return !name.isEmpty() && name != face->text(QAccessible::Value).trimmed();
}

// The focusable controls under root (hidden ones too: they show in other
// views) that a screen reader would announce without a name.
QStringList unnamedFocusableControls(QWidget& root) {
  QStringList unnamed;
  const QList<QWidget*> widgets = root.findChildren<QWidget*>();
  for (QWidget* w : widgets) {
    // Popups (a chooser's drop-down list) are windows of their own, named by their owner.
    if (w->focusPolicy() == Qt::NoFocus || w->focusProxy() || w->window() != root.window()) continue;
    if (!isNamed(w))
      unnamed << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
  }
  return unnamed;
}

TEST(AccessibilityWalk, FindsAFieldThatOnlyItsContentNames) {
  test::ensureApplication();
  QWidget window;
  auto* bare = new QLineEdit(QStringLiteral("some text"), &window);
  bare->setObjectName(QStringLiteral("txtBare"));
  auto* labelled = new QLineEdit(&window);
  labelled->setObjectName(QStringLiteral("txtLabelled"));
  (new QLabel(QStringLiteral("&Name:"), &window))->setBuddy(labelled);
  (new QComboBox(&window))->setObjectName(QStringLiteral("lstBare"));
  window.show();
  EXPECT_EQ(unnamedFocusableControls(window), (QStringList{QStringLiteral("txtBare"), QStringLiteral("lstBare")}));
}

class Accessibility : public test::MainWindowTest {
protected:
  void SetUp() override { open(test::kOneNt4DomainWorld); }
};

TEST_F(Accessibility, EveryFocusableControlOfTheMainWindowHasAName) {
  frmMain& w = window();
  w.show();
  EXPECT_EQ(unnamedFocusableControls(w).join(u' ').toStdString(), "");
  EXPECT_EQ(accessibleName(&w), QStringLiteral("Corvana"));
  // The toolbar's buttons are read by their texts.
  for (QAction* action : test::inside(w).tbrMain->actions()) {
    if (action->isSeparator()) continue;
    QWidget* button = test::inside(w).tbrMain->widgetForAction(action);
    ASSERT_NE(button, nullptr) << action->objectName().toStdString();
    EXPECT_EQ(accessibleName(button), action->toolTip()) << action->objectName().toStdString();
  }
}

TEST_F(Accessibility, TheObjectListsRowsAreReadByTheirTexts) {
  frmMain& w = window();
  test::inside(w).lstViewNetItems->add({QStringLiteral("alice"), QStringLiteral("WinNT://LEGACY/alice"), 2, {QStringLiteral("Alice Lee")}});
  w.show();
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(test::inside(w).lstViewNet);
  ASSERT_NE(list, nullptr);
  QAccessibleTableInterface* table = list->tableInterface();
  ASSERT_NE(table, nullptr);
  ASSERT_GE(table->rowCount(), 1);
  QAccessibleInterface* cell = table->cellAt(0, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("alice"));
}

TEST_F(Accessibility, EveryFocusableControlOfTheStartupWindowsHasAName) {
  for (const bool about : {false, true}) {
    frmStartup splash(about);
    splash.show();
    EXPECT_EQ(unnamedFocusableControls(splash).join(u' ').toStdString(), "") << (about ? "about box" : "splash");
    EXPECT_EQ(accessibleName(&splash), QStringLiteral("Corvana"));
  }
  frmLoadConfiguration configuration;
  configuration.show();
  EXPECT_EQ(unnamedFocusableControls(configuration).join(u' ').toStdString(), "");
}

TEST_F(Accessibility, EveryFocusableControlOfTheSettingsWindowsHasAName) {
  window();   // the dialogs read the main window's state
  frmAppSettings preferences;
  frmAddOnManager addOns;
  frmAuthenticate authenticate;
  frmDomainConfig domains;
  for (QDialog* dialog : std::initializer_list<QDialog*>{&preferences, &addOns, &authenticate, &domains}) {
    dialog->show();
    EXPECT_EQ(unnamedFocusableControls(*dialog).join(u' ').toStdString(), "") << dialog->objectName().toStdString();
  }
}

}  // namespace
