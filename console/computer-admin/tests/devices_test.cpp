// The device drivers window: the driver table, the RemoteRegistry service
// started and stopped around it, start and stop polled on the fake clock,
// the start types behind "&Unlock", and image paths.
#include "admintest.h"

#include "console/computer-admin/frmdevices.h"
#include "console/computer-admin/reportlist.h"

#include "platform/scm/manager.h"
#include "platform/scm/service.h"
#include "platform/ui/script.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace scm = platform::scm;
namespace ui = platform::ui;

namespace {

// Opens its own handle through the service manager instead of asking the window, so the tests
// compare with what the computer holds. With startType true it gives the configured start type,
// otherwise the current state, where 1 is stopped and 4 is running.
quint32 serviceValue(const char* service, bool startType) {
  scm::ScManager manager;
  scm::OpenSCManager(QStringLiteral("SRV"), QString(), scm::SC_MANAGER_CONNECT, manager);
  scm::ScService s;
  scm::OpenService(manager, QString::fromLatin1(service), scm::SERVICE_QUERY_STATUS | scm::SERVICE_QUERY_CONFIG, s);
  if (startType) {
    scm::ServiceConfig config;
    quint32 needed = 0;
    scm::QueryServiceConfig(s, 8192, config, needed);
    return config.startType;
  }
  scm::ServiceStatus status;
  scm::QueryServiceStatus(s, status);
  return status.currentState;
}

class DevicesWindow : public ::testing::Test {
protected:
  void SetUp() override {
    console = std::make_unique<admintest::Console>("computers.json");
    window = std::make_unique<frmDevices>(console->request(4096, QStringLiteral("SRV")));
  }
  // The window goes first because it was built from a request of the console; the reverse order
  // would leave it alive after the console is gone.
  void TearDown() override {
    window.reset();
    console.reset();
  }
  // Selects by key, since row positions depend on the table's order, and then calls the click
  // handler directly, so the details are filled in without a real mouse click.
  void select(const QString& key) {
    window->lstServices->selectRow(window->lstServices->rowOfKey(key));
    window->lstServices_ItemClick();
  }
  std::unique_ptr<admintest::Console> console;
  std::unique_ptr<frmDevices> window;
};

TEST_F(DevicesWindow, ListsDriversInStatesOneToFourAndStopsTheRegistryServiceItStarted) {
  ui::Script script;
  ASSERT_TRUE(window->InitForm(window.get()));
  EXPECT_TRUE(script.shown().empty());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Devices On \\\\SRV"));
  EXPECT_TRUE(window->registryStartedHere());
  EXPECT_EQ(serviceValue("RemoteRegistry", false), 4u);
  QStringList keys;
  for (int r = 0; r < window->lstServices->rowCount(); ++r) keys << window->lstServices->key(r);
  // Sorting keeps the check independent of the table's order. The comparison is case-sensitive and
  // capitals come first, which is why "atapi" ends up after "Parport".
  keys.sort();
  // The paused driver gets no row; services are not drivers.
  EXPECT_EQ(keys, (QStringList{"Beep", "Cdfs", "Parport", "atapi"}));
  // The window object lives on until TearDown, so the stopped service is the work of closing the
  // window and not of destroying it.
  window->close();
  EXPECT_EQ(serviceValue("RemoteRegistry", false), 1u);
}

TEST_F(DevicesWindow, TheSelectionShowsTheDriversDetails) {
  ASSERT_TRUE(window->InitForm(window.get()));
  struct Case {
    const char* key;
    // An index into optStartup, which is not the stored start type: index 2 is Manual and is
    // stored as 3, while index 3 is Automatic and is stored as 2. Beep's 3 therefore means
    // Automatic.
    int option;          // checked start-type option
    bool start, stop;
    const char* path;
  } cases[] = {
      {"atapi", 0, false, false, "System32\\DRIVERS\\atapi.sys"},          // accepts no stop
      {"Cdfs", 4, false, false, "C:\\WINDOWS\\System32\\drivers\\cdfs.sys"},   // disabled, stopped
      {"Beep", 3, true, false, "<NO BINARY IMAGE FOUND/REQUIRED FOR THIS DEVICE>"},
      {"Parport", 2, false, true, "C:\\WINDOWS\\System32\\drivers\\parport.sys"},
  };
  for (const Case& c : cases) {
    select(QString::fromLatin1(c.key));
    EXPECT_TRUE(window->optStartup[c.option]->isChecked()) << c.key;
    // Unlock has not been pressed in this test, so the options only display the start type,
    // whichever driver is selected.
    for (QRadioButton* option : window->optStartup) EXPECT_FALSE(option->isEnabled()) << c.key;
    EXPECT_EQ(window->cmdStart->isEnabled(), c.start) << c.key;
    EXPECT_EQ(window->cmdStop->isEnabled(), c.stop) << c.key;
    EXPECT_EQ(window->txtPath->text(), QString::fromLatin1(c.path)) << c.key;
    EXPECT_EQ(window->txtInternalName->text(), QString::fromLatin1(c.key));
  }
}

TEST_F(DevicesWindow, StartStopAndStartTypeBehindUnlock) {
  ASSERT_TRUE(window->InitForm(window.get()));
  select(QStringLiteral("Beep"));
  window->cmdStart->click();
  EXPECT_EQ(serviceValue("Beep", false), 4u);
  // The driver must still be selected after its start, because the stop button and the start-type
  // options below act on the selected row.
  EXPECT_EQ(window->lstServices->key(window->lstServices->selectedRow()), QStringLiteral("Beep"));
  EXPECT_TRUE(window->cmdStop->isEnabled());

  ui::Script script;
  // Answers are used up in the order they are queued. The No goes to the first Unlock, which
  // leaves the options disabled, and the Yes to the second, which enables them.
  script.answer(ui::vbNo).answer(ui::vbYes);
  window->cmdUnlock->click();
  EXPECT_FALSE(window->optStartup[2]->isEnabled());
  window->cmdUnlock->click();
  ASSERT_EQ(script.shown().size(), 2u);
  EXPECT_TRUE(script.shown()[0].text.startsWith(QStringLiteral("Changing the startup parameters for certain devices")));
  EXPECT_TRUE(window->optStartup[2]->isEnabled());
  window->optStartup[2]->click();   // "&Manual" writes 3
  EXPECT_EQ(serviceValue("Beep", true), 3u);
  window->optStartup[3]->click();   // "&Automatic" writes 2
  EXPECT_EQ(serviceValue("Beep", true), 2u);
  window->cmdUnlock->click();       // asks nothing the second time
  EXPECT_EQ(script.shown().size(), 2u);
}

// The path atapi is listed with, System32\DRIVERS\atapi.sys, is relative to the Windows folder.
// ADMIN$ shares that folder, so the path can be appended to the share as it is.
TEST_F(DevicesWindow, PropertiesFindTheDriverFileThroughTheAdministrativeShare) {
  ASSERT_TRUE(window->InitForm(window.get()));
  select(QStringLiteral("atapi"));
  window->cmdViewFileProps->click();
  ASSERT_EQ(console->opened().size(), 1);
  EXPECT_EQ(console->opened()[0].host().toUpper(), QStringLiteral("SRV"));
  EXPECT_TRUE(console->opened()[0].path().endsWith(QStringLiteral("ADMIN$/System32/DRIVERS/atapi.sys"))) << console->opened()[0].toString().toStdString();
  // Created only now, so that it counts just the message for Beep. That driver's path box holds a
  // placeholder text in angle brackets, from which no file can be derived.
  ui::Script script;
  select(QStringLiteral("Beep"));
  window->cmdViewFileProps->click();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].text, QStringLiteral("Corvana could not determine the proper path to the driver file to view its properties."));
}

TEST(DevicesWindowFailures, UnreachableAndRefusingComputersGiveTheWarning) {
  for (const char* computer : {"GONE", "LOCKED"}) {
    // A new console for each computer starts its clock at zero sleeps, so the count of 150 below
    // belongs to this computer alone. The waits add up to 7.5 seconds of fake time.
    admintest::Console console("computers.json");
    frmDevices window(console.request(4096, QString::fromLatin1(computer)));
    ui::Script script;
    EXPECT_FALSE(window.InitForm(&window)) << computer;
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Corvana was unable to obtain device information for computer ") +
                                          QLatin1String(computer) +
                                          QStringLiteral(".\nThe computer may no longer be on the network, or you may not have "
                                                         "appropriate access rights."));
    // The registry service was asked 150 times, 50 ms apart, on the fake clock.
    EXPECT_EQ(console.clock.sleeps(), 150) << computer;
  }
}

}  // namespace
