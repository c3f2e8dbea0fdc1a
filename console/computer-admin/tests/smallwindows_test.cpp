// The sessions and open resources window, the network speed window, the
// shutdown window and the message window on a small world.
#include "admintest.h"

#include "console/computer-admin/frmmessenger.h"
#include "console/computer-admin/frmreboot.h"
#include "console/computer-admin/frmsessionresources.h"
#include "console/computer-admin/frmspeed.h"
#include "console/computer-admin/reportlist.h"

#include "platform/adsi/adsi.h"
#include "platform/com/error.h"
#include "platform/system/shutdown.h"
#include "platform/ui/script.h"
#include "platform/world/internal.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace ui = platform::ui;

namespace {

// Reads one column from the top row down, in the order the list shows, so comparing the result
// with a literal list checks the sort order as well as the texts. A list without rows gives an
// empty result.
QStringList column(const ReportList& list, int c) {
  QStringList texts;
  for (int r = 0; r < list.rowCount(); ++r) texts << list.text(r, c);
  return texts;
}

// Column 3 holds 00:05:00, 00:00:01 and 00:00:00 as loaded, which is already descending, so the
// first click leaves the order alone and the second reverses it to admin, bob, alice. The row is
// picked by its place on the screen, and the session that ends must be the one shown there.
TEST(frmSessionResources, ShowsSessionsWithTheirTimesAndEndsTheSortedRowsOwnSession) {
  admintest::Console console("computers.json");
  frmSessionResources window(console.request(4, QStringLiteral("SRV")));
  window.InitForm(&window, true);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("User Sessions on \\\\SRV"));
  EXPECT_EQ(column(*window.lvwSessions, 0), (QStringList{"alice", "bob", "admin"}));
  EXPECT_EQ(column(*window.lvwSessions, 2), (QStringList{"01:02:05", "00:00:20", "00:00:45"}));
  EXPECT_EQ(column(*window.lvwSessions, 3), (QStringList{"00:05:00", "00:00:01", "00:00:00"}));
  // The first click sorts descending; the hidden position still finds the object.
  window.lvwSessions_ColumnClick(3);
  EXPECT_EQ(column(*window.lvwSessions, 0), (QStringList{"alice", "bob", "admin"}));
  window.lvwSessions_ColumnClick(3);
  EXPECT_EQ(column(*window.lvwSessions, 0), (QStringList{"admin", "bob", "alice"}));
  window.lvwSessions->selectRow(1);
  window.cmdEndSession->click();
  // The refilled list is back in its loaded order, alice before admin, and not in the ascending
  // order chosen above. Row 1 is therefore admin in the next step.
  EXPECT_EQ(column(*window.lvwSessions, 0), (QStringList{"alice", "admin"}));
  // Ending this console's own session breaks its connection (1726) and the list is filled again.
  window.lvwSessions->selectRow(1);
  // Made just before the click, so what it records comes from this one action. An empty record
  // means the broken connection was handled without a message box.
  ui::Script script;
  window.cmdEndSession->click();
  EXPECT_TRUE(script.shown().empty());
  EXPECT_EQ(column(*window.lvwSessions, 0), (QStringList{"alice"}));
}

// The same window class serves both lists: the false given to InitForm turns the title, the button
// caption and the columns over to open resources.
TEST(frmSessionResources, ShowsResourcesAndEndsThemAllWithoutAsking) {
  admintest::Console console("computers.json");
  frmSessionResources window(console.request(8, QStringLiteral("SRV")));
  window.InitForm(&window, false);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Open Resources on \\\\SRV"));
  EXPECT_EQ(window.cmdEndSession->text(), QStringLiteral("&End Resource"));
  EXPECT_EQ(column(*window.lvwSessions, 2), (QStringList{"10", "2", "0"}));
  // Descending by characters puts "2" before "10", because '2' is greater than '1'; a numeric sort
  // would have left 10, 2, 0 as it was.
  window.lvwSessions_ColumnClick(2);   // counts sort as text
  EXPECT_EQ(column(*window.lvwSessions, 2), (QStringList{"2", "10", "0"}));
  // The script is given no answers, and its empty record after the click shows that ending
  // everything raised neither a question nor a report.
  ui::Script script;
  window.cmdEndAllSessions->click();
  EXPECT_TRUE(script.shown().empty());
  EXPECT_EQ(window.lvwSessions->rowCount(), 0);
}

// The script must exist before InitForm, because the attempt to read the computer happens there
// and a message would appear during that call.
TEST(frmSessionResources, AnUnreachableComputerGivesAnEmptyListAndNoMessage) {
  admintest::Console console("computers.json");
  frmSessionResources window(console.request(4, QStringLiteral("GONE")));
  ui::Script script;
  window.InitForm(&window, true);
  EXPECT_EQ(window.lvwSessions->rowCount(), 0);
  EXPECT_TRUE(script.shown().empty());
}

// The cases sit on both sides of each boundary: 573 and 574, 2621 and 2622, 10491658 and 10491659.
// Zero, negative figures and figures above the last boundary all give Unknown. The caption
// function is called on the class, so no window or world is needed here.
TEST(frmSpeed, BandwidthClassesAtTheirEdges) {
  struct Case {
    qint64 speed;
    const char* caption;
  } cases[] = {
      {0, "Bandwidth:  Unknown"},
      {560, "Bandwidth:  Poor (Analog Modem)"},
      {573, "Bandwidth:  Poor (Analog Modem)"},
      {574, "Bandwidth:  Fair (ISDN)"},
      {1280, "Bandwidth:  Fair (ISDN)"},
      {2621, "Bandwidth:  Fair (ISDN)"},
      {2622, "Bandwidth:  Excellent (10/100/1000 Mbit Ethernet)"},
      {10000000, "Bandwidth:  Excellent (10/100/1000 Mbit Ethernet)"},
      {10491658, "Bandwidth:  Excellent (10/100/1000 Mbit Ethernet)"},
      {10491659, "Bandwidth:  Unknown"},
      {100000000, "Bandwidth:  Unknown"},
      {-5, "Bandwidth:  Unknown"},
  };
  // The streamed speed names the failing row, since all rows share this one line.
  for (const Case& c : cases) EXPECT_EQ(frmSpeed::bandwidthCaption(c.speed), QString::fromLatin1(c.caption)) << c.speed;
}

// Each computer gets a window of its own, so no label text carries over from the case before.
// InitForm must return true even for GONE: a computer that does not answer still gets its window,
// with an unknown bandwidth and two empty labels.
TEST(frmSpeed, TheWorldsLinkFiguresDecideTheAnswers) {
  admintest::Console console("computers.json");
  struct Case {
    const char* computer;
    const char* bandwidth;
    const char* rttEnd;    // "" when the ping gives nothing
    const char* hopsEnd;
  } cases[] = {
      {"SRV", "Bandwidth:  Fair (ISDN)", ":  42 ms", ":  3"},
      {"MODEM", "Bandwidth:  Poor (Analog Modem)", ":  180 ms", ":  9"},
      {"GONE", "Bandwidth:  Unknown", "", ""},
  };
  for (const Case& c : cases) {
    frmSpeed window(console.request(2048, QString::fromLatin1(c.computer)));
    ASSERT_TRUE(window.InitForm(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Network Speed from \\\\") + QLatin1String(c.computer));
    EXPECT_EQ(window.lblBandwidth->text(), QString::fromLatin1(c.bandwidth)) << c.computer;
    // An empty rttEnd selects the other branch, because every string ends with an empty one and
    // endsWith would then prove nothing. The start and the end of each label are checked apart,
    // which leaves the rest of the address open.
    if (*c.rttEnd) {
      EXPECT_TRUE(window.lblRTT->text().startsWith(QStringLiteral("Round Trip Time to 10."))) << window.lblRTT->text().toStdString();
      EXPECT_TRUE(window.lblRTT->text().endsWith(QString::fromLatin1(c.rttEnd))) << window.lblRTT->text().toStdString();
      EXPECT_TRUE(window.lblNumHops->text().startsWith(QStringLiteral("Number of Hops to 10.")));
      EXPECT_TRUE(window.lblNumHops->text().endsWith(QString::fromLatin1(c.hopsEnd))) << window.lblNumHops->text().toStdString();
    } else {
      EXPECT_TRUE(window.lblRTT->text().isEmpty());
      EXPECT_TRUE(window.lblNumHops->text().isEmpty());
    }
  }
}

// Asks the simulated world directly, not through a window, so it shows the computer's state
// independently of what the window reported. The target that reach fills in is dropped; only the
// result code counts.
bool reachable(const char* computer) {
  platform::world::Target t;
  return platform::world::reach(QString::fromLatin1(computer), "test", t) == platform::NERR_Success;
}

// The default message and the delay of 15 are checked first, because the loop overwrites the
// delay. The cases 1201 and -1 lie one step outside the accepted range of 0 to 1200, and an empty
// field counts as non-numeric, not as zero.
TEST(frmReboot, RefusesBadDelaysBeforeAskingAnyComputer) {
  admintest::Console console("computers.json");
  ComputerWindowRequest r = console.request(32, QStringLiteral("SRV"));
  frmReboot window(r);
  window.InitForm(&window);
  EXPECT_EQ(window.RebootMessageText->toPlainText(),
            QStringLiteral("User admin from computer ADMIN01 is shutting down your computer for maintenance."));
  EXPECT_EQ(window.TimeToLiveText->text(), QStringLiteral("15"));
  struct Case {
    const char* delay;
    const char* message;
  } cases[] = {
      {"abc", "You have typed a non-numeric value in the Shutdown Time field.  Please try again."},
      {"", "You have typed a non-numeric value in the Shutdown Time field.  Please try again."},
      {"1201", "The Shutdown Time interval must be between 0 and 1200 seconds.  Please try again."},
      {"-1", "The Shutdown Time interval must be between 0 and 1200 seconds.  Please try again."},
  };
  for (const Case& c : cases) {
    // A new script for each case keeps the count at one; a shared one would still hold the
    // messages of earlier cases.
    ui::Script script;
    window.TimeToLiveText->setText(QString::fromLatin1(c.delay));
    window.cmdShutdown->click();
    ASSERT_EQ(script.shown().size(), 1u) << c.delay;
    EXPECT_EQ(script.shown()[0].text, QString::fromLatin1(c.message));
    EXPECT_TRUE(reachable("SRV"));
  }
}

// Of the four targets SRV and MODEM accept the shutdown while GONE and OLD98 do not, which gives
// the 2 and 2 of the summary. One failing computer must not stop the loop: MODEM comes after GONE
// and is still shut down. However many computers fail, there is a single message.
TEST(frmReboot, AsksEveryComputerSummarisesAndTheComputersGoDownAndComeBack) {
  admintest::Console console("computers.json");
  ComputerWindowRequest r = console.request(32, QStringLiteral("SRV"));
  r.targets = {QStringLiteral("SRV"), QStringLiteral("GONE"), QStringLiteral("MODEM"), QStringLiteral("OLD98")};
  frmReboot window(r);
  window.InitForm(&window);
  window.TimeToLiveText->setText(QStringLiteral("30"));
  window.RebootCheck->setChecked(true);
  ui::Script script;
  window.cmdShutdown->click();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].text, QStringLiteral("4 computers selected for shutdown:  2 were shutdown, 2 could not be shutdown."));
  EXPECT_EQ(script.shown()[0].icon, ui::vbInformation);
  // Up during the delay, down after it, back once restarted.
  EXPECT_TRUE(reachable("SRV"));
  // The clock is simulated, so nothing waits. The delay was set to 30 seconds, and 31 takes the
  // world just past it.
  console.clock.advance(31 * 1000);
  EXPECT_FALSE(reachable("SRV"));
  EXPECT_FALSE(reachable("MODEM"));
  // The cast makes the product 64 bits wide before it is turned into milliseconds.
  console.clock.advance(qint64(platform::system::kRestartSeconds) * 1000);
  EXPECT_TRUE(reachable("SRV"));
}

// The request still names SRV, but its target list is empty, and the list is what the window
// counts and works through. Pressing the button with no targets is not refused; it gives the
// ordinary summary with zeroes.
TEST(frmReboot, WithNothingSelectedReportsZeroes) {
  admintest::Console console("computers.json");
  ComputerWindowRequest r = console.request(32, QStringLiteral("SRV"));
  r.targets.clear();
  frmReboot window(r);
  window.InitForm(&window);
  ui::Script script;
  window.cmdShutdown->click();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].text, QStringLiteral("0 computers selected for shutdown:  0 were shutdown, 0 could not be shutdown."));
}

TEST(frmMessenger, ABroadcastGoesToTheDomainOfTheOpening) {
  admintest::Console console("computers.json");
  frmMessenger window(console.request(256, QStringLiteral("SRV")));
  window.InitForm(&window);
  // The window has to be visible before sending, or the last check, that a successful broadcast
  // hides it, would hold without the send doing anything.
  window.show();
  window.optSendTo[0]->setChecked(true);
  window.txtMessage->setPlainText(QStringLiteral("Maintenance tonight"));
  ui::Script script;
  window.cmdSend->click();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].text, QStringLiteral("Your message was broadcast successfully to the entire domain."));
  EXPECT_FALSE(window.isVisible());
}

// Sending twice from one window, without another InitForm, shows that the counters start again
// with each click. Counters that ran on would report 2 received and 2 failed in the second round
// instead of 1 and 1.
TEST(frmMessenger, SendsToEachComputerAndCountsAfreshEachTime) {
  admintest::Console console("computers.json");
  ComputerWindowRequest r = console.request(256, QStringLiteral("SRV"));
  r.targets = {QStringLiteral("SRV"), QStringLiteral("GONE")};
  frmMessenger window(r);
  window.InitForm(&window);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Send A Message"));
  EXPECT_EQ(window.optSendTo[0]->text(), QStringLiteral("The &Entire CORP Domain"));
  // The second choice, the selected computers, is the default, so the test sends without touching
  // the option buttons.
  EXPECT_TRUE(window.optSendTo[1]->isChecked());
  window.txtMessage->setPlainText(QStringLiteral("Backups at noon"));
  for (int round = 0; round < 2; ++round) {
    ui::Script script;
    window.cmdSend->click();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text,
              QStringLiteral("2 computers selected to receive message:  1 received the message, 1 could not receive the message."));
  }
}

}  // namespace
