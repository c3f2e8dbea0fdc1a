// The ping gate: with VerifyIP on the window opens on the reply, for the
// computer that was pinged; failures are counted up to the attempt limit;
// with VerifyIP off the window opens at once. Messages go through the UI seam.
#include "console/main-window/tests/mainwindowtest.h"

#include "console/main-window/imagelists.h"
#include "platform/outside/echowell.h"
#include "platform/shell/shell.h"
#include "platform/ui/script.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>

namespace ui = platform::ui;

namespace {

// GONE is the one entry marked unreachable, so a gated command against it ends in ping failures,
// while WS1 and WS2 answer.
const char kWorld[] = R"({
  "local": { "computer": "ADMIN01", "domain": "LEGACY" },
  "domains": [ { "netbios": "LEGACY", "kind": "nt4", "controllers": ["NTPDC"] } ],
  "computers": [ { "name": "NTPDC", "os": "4.0", "domain": "LEGACY", "roles": ["nt", "pdc"] },
                 { "name": "WS1", "os": "5.1", "domain": "LEGACY", "roles": ["nt", "workstation"] },
                 { "name": "WS2", "os": "5.1", "domain": "LEGACY", "roles": ["nt", "workstation"] },
                 { "name": "GONE", "os": "5.1", "domain": "LEGACY", "reachable": false } ]
})";

struct Opened {
  qint16 code;
  QString computer;
  qint32 tab;
};

class PingGate : public test::MainWindowTest {
protected:
  // Reads verify_, so start() must assign that field before it calls open(); a later change would
  // not be seen by a window that is already set up.
  void configure(Settings& s) override { s.VerifyIP = verify_; }
  void start(bool verifyIP) {
    verify_ = verifyIP;
    open(kWorld);
    // Stands in for the real computer window: each request is recorded first and then answered
    // with opens_. A refused opening therefore still leaves an entry in opened_.
    window().setComputerWindowOpener([this](qint16 code, const QString& computer, qint32 tab) {
      opened_.push_back({code, computer, tab});
      return opens_;
    });
    // The list is filled by hand under view type 4. The keys must have the same form as those
    // select() builds, or rowOfKey() would not find the rows.
    test::inside(window()).ViewType = 4;
    for (const char* name : {"WS1", "WS2", "GONE"})
      test::inside(window()).lstViewNetItems->add({name, QStringLiteral("WinNT://LEGACY/") + name, ObjectKind::computer, {}});
  }
  // selectItem() adds to the selection, as the last test shows by selecting two rows, so the old
  // selection has to go first to leave a single target.
  void select(const QString& name) {
    window().clearSelection();
    window().selectItem(test::inside(window()).lstViewNetItems->rowOfKey("WinNT://LEGACY/" + name));
  }
  // Runs the event loop for the full 150 ms and does not stop at the first reply. That way a
  // second, unwanted opening would also be caught by the size checks that follow.
  void settle() {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 150) QCoreApplication::processEvents();
  }

  bool verify_ = true;
  bool opens_ = true;
  std::vector<Opened> opened_;
};

}  // namespace

TEST_F(PingGate, TheReplyOpensTheWindowForThePingedComputer) {
  start(true);
  select("WS1");
  window().runGatedCommand(16, 3);
  EXPECT_TRUE(opened_.empty());  // nothing until the reply arrives
  // The code of the waiting command is held here until the reply; 0 means that nothing waits.
  EXPECT_EQ(test::inside(window()).PendingComputerOperation, 16);
  // The user moves on to another computer before the reply comes.
  select("WS2");
  settle();
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].code, 16);
  // WS2 is selected by now, so WS1 can only come from what was remembered when the command was
  // given.
  EXPECT_EQ(opened_[0].computer, "WS1");
  EXPECT_EQ(opened_[0].tab, 3);
  EXPECT_EQ(test::inside(window()).PendingComputerOperation, 0);
  EXPECT_EQ(test::inside(window()).FailedPingCount, 0);
}

TEST_F(PingGate, ANewerCommandReplacesThePendingOne) {
  start(true);
  select("GONE");
  // This ping would fail. The next command must take its place, so that neither code 2 opens a
  // window nor a failure text for GONE reaches the status bar.
  window().runGatedCommand(2);
  select("WS2");
  window().runGatedCommand(1);
  settle();
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].code, 1);
  EXPECT_EQ(opened_[0].computer, "WS2");
  EXPECT_EQ(panel(1), "");
}

TEST_F(PingGate, TheLastFailedAttemptStopsTheOperationInTheStatusBar) {
  start(true);
  // With a limit of 3, the third failure ends the operation, writes the text and sets the count
  // back to 0, so the next command starts with all its attempts.
  test::inside(window()).ICMP->setMaxAttempts(3);
  select("GONE");
  window().runGatedCommand(2);
  settle();
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(panel(1), "GONE failed ping test.  The operation will not continue.");
  EXPECT_EQ(test::inside(window()).FailedPingCount, 0);
  EXPECT_EQ(test::inside(window()).PendingComputerOperation, 0);  // dropped: a later reply opens nothing

  // Two failures give no text; a reply with no pending code opens nothing and resets the count.
  window().SetStatusText(QString(), true);
  // The handlers are called directly from here on, without a command that would set the host. The
  // limit is still 3, so two failures stay one short of the message.
  test::inside(window()).ICMP->setHostaddress("GONE");
  window().ICMP_PingFailed();
  window().ICMP_PingFailed();
  EXPECT_EQ(panel(1), "");
  test::inside(window()).PendingComputerOperation = 0;
  window().ICMP_PingReply("WS1");
  EXPECT_EQ(test::inside(window()).FailedPingCount, 0);
  EXPECT_TRUE(opened_.empty());
}

TEST_F(PingGate, WithoutVerifyIPTheWindowOpensAtOnce) {
  start(false);
  // GONE never answers a ping, so a window opening for it proves that no reply was waited for.
  select("GONE");
  window().runGatedCommand(4);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].computer, "GONE");
  EXPECT_EQ(test::inside(window()).PendingComputerOperation, 0);
  // Nothing selected: nothing happens.
  window().clearSelection();
  window().runGatedCommand(4);
  EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(PingGate, FailureMessagesThroughTheSeam) {
  start(false);
  select("WS1");
  ui::Script script;

  // The opener now refuses. For code 2048 that refusal is what leads to the network speed message.
  opens_ = false;
  window().runGatedCommand(2048);
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].title, "Corvana");
  EXPECT_EQ(script.shown()[0].text, "Relative network speed could not be calculated from \\\\WS1.  Are you sure this computer is running?");
  EXPECT_EQ(script.shown()[0].icon, ui::vbExclamation);

  context().host.HostIsVistaOrLater = true;
  window().runGatedCommand(256);
  ASSERT_EQ(script.shown().size(), 2u);
  EXPECT_TRUE(script.shown()[1].text.startsWith("Microsoft Vista and later operating systems cannot send network popup messages."));
  // The one entry is from the refused 2048 call; code 256 was stopped by its message before the
  // opener was asked.
  EXPECT_EQ(opened_.size(), 1u);  // the message window never opened

  // Browsing to a list text that is no host name opens nothing and says so.
  QStringList opened;
  // The callback holds a reference to the local list, so it has to be taken out again before the
  // test ends.
  platform::shell::setOpener([&](const QUrl& url) {
    opened << url.toString();
    return true;
  });
  // Text and key differ on purpose: the row is found by its plain key, while the browse command
  // works from the unusable text.
  test::inside(window()).lstViewNetItems->add({"bad name;x", "WinNT://LEGACY/bad", ObjectKind::computer, {}});
  window().clearSelection();
  window().selectItem(test::inside(window()).lstViewNetItems->rowOfKey("WinNT://LEGACY/bad"));
  window().runGatedCommand(64);
  ASSERT_EQ(script.shown().size(), 3u);
  EXPECT_EQ(script.shown()[2].title, "Could not connect...");
  EXPECT_EQ(script.shown()[2].text, "Could not establish a connection to computer \\\\bad name;x");
  select("WS1");
  window().lstViewNet_DblClick();  // a double click browses without the gate
  EXPECT_EQ(opened.size(), 1);
  EXPECT_EQ(script.shown().size(), 3u);
  platform::shell::setOpener({});
}

TEST_F(PingGate, ThePendingOperationKeepsTheComputersSelectedWhenItWasAsked) {
  start(true);
  std::vector<QStringList> targets;
  // Replaces the opener from start() to capture OperationTargets at the moment of opening, which
  // is when a computer window would read them.
  window().setComputerWindowOpener([&](qint16 code, const QString& computer, qint32) {
    opened_.push_back({code, computer, 0});
    targets.push_back(test::inside(window()).OperationTargets);
    return true;
  });
  window().clearSelection();
  window().selectItem(test::inside(window()).lstViewNetItems->rowOfKey("WinNT://LEGACY/WS2"));
  // WS1 is selected last and becomes the computer that is pinged; the target list still holds both
  // names in the order of selection, WS2 before WS1.
  window().selectItem(test::inside(window()).lstViewNetItems->rowOfKey("WinNT://LEGACY/WS1"));
  window().runGatedCommand(2);
  EXPECT_EQ(panel(1), "Determining installed services on computer \\\\WS1...");
  window().runGatedCommand(32);  // shutdown replaces services before the reply
  // Changes the selection while the ping is out. The targets must stay those of the shutdown
  // command, so GONE may not appear among them.
  select("GONE");
  settle();
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].code, 32);
  EXPECT_EQ(opened_[0].computer, "WS1");
  EXPECT_EQ(targets[0], (QStringList{"WS2", "WS1"}));
  EXPECT_TRUE(test::inside(window()).PendingComputerTargets.isEmpty());
}
