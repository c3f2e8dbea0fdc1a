// The wizard add-on search against a class registry: an add-on module in
// the plug-in folder is listed, one registered from elsewhere is not, and no
// more than twenty are.
#include "console/app/addonmenus.h"

#include "console/app/tests/consoletest.h"
#include "console/main-window/frmmain.h"
#include "console/main-window/mainwindow.h"
#include "platform/registry/regtools.h"
#include "platform/world/world.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace reg = platform::registry;

namespace {

constexpr const char* kWorld = R"({ "local": { "computer": "ADMIN01" }, "computers": [ { "name": "ADMIN01" } ] })";
// Must equal the CLSID that TestWizardAddOn declares, or the aliases would lead to a class that
// was never registered.
const QString kClsid = QStringLiteral("{5B0E7D2A-3C41-4F0B-9E2D-6A1C8F3B7E01}");

class Wizards : public test::ConsoleTest {
protected:
  Wizards() : ConsoleTest(kWorld) {
    // The base class has opened the world by now, so currentPath() names it. The module is
    // registered by a separate program into that same world, where the search then looks.
    const test::Outcome r = test::runProgram(QStringLiteral(CORVANA_REGSVR),
                                             {QStringLiteral("--world"), platform::world::currentPath(), QStringLiteral(TEST_WIZARD_MODULE)});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    QMenuBar* bar = MainWindow().menuBar();
    // The item is added only when the window lacks it, so its object name stays unique.
    if (!MainWindow().findChild<QAction*>(QStringLiteral("mnuInstalledWizard(1)"))) {
      QAction* first = bar->addMenu(QStringLiteral("&Wizards"))->addAction(QStringLiteral("No Wizards Are Installed"));
      first->setObjectName(QStringLiteral("mnuInstalledWizard(1)"));
    }
  }

  // Another ProgID for the same class.
  static void alias(const QString& progId) {
    // Only the ProgID key is written. The module's location comes from the class's own CLSID key,
    // so each alias counts as lying in the plug-in folder.
    reg::writeString(reg::HKEY_CLASSES_ROOT, progId + QStringLiteral("\\CLSID"), QString(), kClsid);
  }
};

TEST_F(Wizards, AddOnsInThePluginFolderAreListed) {
  // This class has a ProgID of the same form as the listed one, so what sets it apart is its
  // module's path outside the plug-in folder.
  const QString outsideClsid = QStringLiteral("{5B0E7D2A-3C41-4F0B-9E2D-6A1C8F3B7E02}");
  reg::writeString(reg::HKEY_CLASSES_ROOT, QStringLiteral("Elsewhere.CorvanaAddOn.1\\CLSID"), QString(), outsideClsid);
  reg::writeString(reg::HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\") + outsideClsid + QStringLiteral("\\InprocServer32"),
                   QString(), QStringLiteral("/tmp/libElsewhere.so"));
  modMain::FindWizardAddOns();
  // The table is read from index 1, so the count is asserted first.
  ASSERT_EQ(context().menus.WizardAddOnCount, 1);
  EXPECT_EQ(context().menus.WizardAddOnTable[1].MenuText, QStringLiteral("Test Wizard..."));
  EXPECT_EQ(context().menus.WizardAddOnTable[1].ProgID, QStringLiteral("CorvanaTest.CorvanaAddOn.1"));
  EXPECT_EQ(test::menuArrayItem(QStringLiteral("mnuInstalledWizard"), 1)->text(), QStringLiteral("Test Wizard..."));
}

TEST_F(Wizards, NoMoreThanTwenty) {
  // Values 10 to 34 give 25 aliases, 26 candidates with the real one. "CorvanaTest" sorts before
  // "More10", so the real one takes the first place.
  for (int i = 10; i < 35; ++i) alias(QStringLiteral("More%1.CorvanaAddOn.1").arg(i));
  modMain::FindWizardAddOns();
  EXPECT_EQ(context().menus.WizardAddOnCount, 20);
  EXPECT_NE(test::menuArrayItem(QStringLiteral("mnuInstalledWizard"), 20), nullptr);
  EXPECT_EQ(test::menuArrayItem(QStringLiteral("mnuInstalledWizard"), 21), nullptr);
  EXPECT_EQ(context().menus.WizardAddOnTable[1].ProgID, QStringLiteral("CorvanaTest.CorvanaAddOn.1"));   // in key order
}

}  // namespace
