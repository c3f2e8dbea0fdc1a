/*
 * Checks sending messages to a computer, a logged-on user or a whole domain, including computers
 * that are shut down and ones without the Messenger. The send function is loaded first and may be
 * absent, so tests check it before calling it. Since the status tells just whether a send was
 * accepted, deliveries are confirmed by reading the stored messages from the world's database.
 */
#include "platform/net/messages.h"
#include "platform/runtime/clock.h"
#include "platform/system/shutdown.h"
#include "platform/world/db.h"
#include "platform/world/internal.h"

#include "testsupport/testsupport.h"

#include <gtest/gtest.h>


using namespace platform;
using namespace platform::net;

namespace {

// Gives the text's UTF-16 bytes without a terminator, two for each code unit. The byte array
// copies them, so it does not depend on the string afterwards.
QByteArray utf16(const QString& text) {
  return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// "computer: text" of every message in the world.
QStringList inboxes() {
  QStringList out;
  // Ordering by rowid within a computer keeps messages in the order they were stored, so the lists
  // can be compared exactly.
  world::Stmt s(world::db(), "SELECT c.name, m.sender, m.text FROM messages m JOIN computers c ON c.id = m.computerId ORDER BY c.name, m.rowid");
  while (s.step()) out << s.text(0) + QStringLiteral(" from ") + s.text(1) + QStringLiteral(": ") + s.text(2);
  return out;
}

}  // namespace

TEST(MessageBufferSend, DeliversToComputersUsersAndDomains) {
  auto world = test::worldFrom(QStringLiteral("lanbridge-frame.json"));
  const auto send = loadNetMessageBufferSend();
  ASSERT_TRUE(send);
  // An odd last byte (half of the terminator) is no character.
  EXPECT_EQ(send(QString(), QStringLiteral("\\\\FS1"), QString(), utf16(QStringLiteral("Hi")) + '\0'), NERR_Success);
  // Addressed to a user, the message lands on the computer where alice is logged on, WS1. The
  // given sender replaces the default, which is the local computer's name, ADMIN01.
  EXPECT_EQ(send(QString(), QStringLiteral("alice"), QStringLiteral("ops"), utf16(QStringLiteral("Lunch"))), NERR_Success);
  EXPECT_EQ(send(QString(), QStringLiteral("WS9X"), QString(), utf16(QStringLiteral("x"))), NERR_NameNotFound);
  EXPECT_EQ(send(QString(), QStringLiteral("OFFLINE"), QString(), utf16(QStringLiteral("x"))), NERR_NameNotFound);
  EXPECT_EQ(send(QString(), QString(), QString(), utf16(QStringLiteral("x"))), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(inboxes(), QStringList({"FS1 from ADMIN01: Hi", "WS1 from ops: Lunch"}));

  // A trailing asterisk addresses a domain instead of one name.
  EXPECT_EQ(send(QString(), QStringLiteral("HOME*"), QString(), utf16(QStringLiteral("All"))), NERR_Success);
  EXPECT_TRUE(inboxes().contains(QStringLiteral("HOMEPC from ADMIN01: All")));
}

TEST(MessageBufferSend, MissingWhereTheMessengerIsNotInstalled) {
  auto world = test::worldFromJson(R"({"local": {"computer": "OLD"}, "computers": [{"name": "OLD", "hasMessenger": false}]})");
  EXPECT_FALSE(loadNetMessageBufferSend());
}

TEST(MessageBufferSend, NotDeliveredWhileTheComputerIsShutDown) {
  auto world = test::worldFrom(QStringLiteral("lanbridge-frame.json"));
  runtime::FakeClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
  const auto send = loadNetMessageBufferSend();
  ASSERT_TRUE(send);
  ASSERT_EQ(system::InitiateSystemShutdown(QStringLiteral("\\\\WS1"), QString(), 30, false, true), ERROR_SUCCESS);
  // Still up during the delay, also by its logged-on user's name.
  EXPECT_EQ(send(QString(), QStringLiteral("alice"), QString(), utf16(QStringLiteral("Before"))), NERR_Success);
  // One second past the 30 second delay, so WS1 is now down.
  clock.advance(31 * 1000);
  EXPECT_EQ(send(QString(), QStringLiteral("WS1"), QString(), utf16(QStringLiteral("Down"))), NERR_NameNotFound);
  EXPECT_EQ(send(QString(), QStringLiteral("alice"), QString(), utf16(QStringLiteral("Down"))), NERR_NameNotFound);
  // A domain send succeeds although one of its computers is down; that computer just misses the
  // message.
  EXPECT_EQ(send(QString(), QStringLiteral("CORP*"), QString(), utf16(QStringLiteral("All"))), NERR_Success);
  // With the 31 seconds already passed, this goes beyond the delay plus the restart time.
  clock.advance(qint64(system::kRestartSeconds) * 1000);
  EXPECT_EQ(send(QString(), QStringLiteral("WS1"), QString(), utf16(QStringLiteral("Back"))), NERR_Success);
  const QStringList got = inboxes();
  // Neither "Down" nor "All" turns up after the restart: messages are not held back for later
  // delivery.
  EXPECT_EQ(got.filter(QStringLiteral("WS1 from")),
            QStringList({"WS1 from ADMIN01: Before", "WS1 from ADMIN01: Back"}));
  EXPECT_TRUE(got.contains(QStringLiteral("FS1 from ADMIN01: All")));
}
