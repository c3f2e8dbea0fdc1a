#include "platform/com/localserver/protocol_p.h"
#include "platform/com/variant.h"

#include <QDateTime>
#include <QPoint>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::com;

TEST(Protocol, RequestsAndRepliesSurviveTheTrip) {
  protocol::Request r;
  r.op = protocol::Op::Call;
  r.member = Member(-552);
  r.args = {QVariant(), null(), QStringLiteral("é x"), QVariant(qint32(-5)), QVariant::fromValue(qint16(7)), true, 2.5,
            QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC), QByteArray("\0\1", 2),
            QVariantList{QStringLiteral("a"), QVariantList{qint32(1)}}, QVariant(qint64(1) << 40),
            // The other spans of a date, negative and extreme numbers, each followed by more.
            QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59), Qt::OffsetFromUTC, -5400), QDateTime(QDate(2020, 6, 1), QTime(12, 0)),
            false, QVariant::fromValue(qint16(-32768)), QVariant(qint32(-2147483647 - 1)), QVariant(qint64(-1)), -0.125,
            QByteArray()};
  protocol::Request back;
  ASSERT_TRUE(protocol::decode(protocol::encode(r), back));
  EXPECT_EQ(back.op, protocol::Op::Call);
  EXPECT_TRUE(back.member.byDispid);
  EXPECT_EQ(back.member.dispid, -552);
  ASSERT_EQ(back.args.size(), r.args.size());
  for (qsizetype i = 0; i < r.args.size(); ++i) {
    EXPECT_EQ(back.args[i].metaType(), r.args[i].metaType()) << i;
    EXPECT_EQ(back.args[i], r.args[i]) << i;
  }

  protocol::Reply reply;
  reply.number = DISP_E_TYPEMISMATCH;
  reply.description = QStringLiteral("Type mismatch");
  protocol::Reply replyBack;
  ASSERT_TRUE(protocol::decode(protocol::encode(reply), replyBack));
  EXPECT_EQ(replyBack.number, DISP_E_TYPEMISMATCH);
  EXPECT_EQ(replyBack.description, reply.description);
}

// Texts cross as UTF-8 where they can: a null text stays null, an empty one
// empty, and one with a lone surrogate keeps it.
TEST(Protocol, TextsKeepWhatTheyAre) {
  protocol::Request r;
  r.args = {QString(), QStringLiteral(""), QStringLiteral("plain"), QStringLiteral("ø 漢字 \U0001F600"), QString(QChar(0xDC00)) + QStringLiteral("x"),
            QString(QChar(0))};
  protocol::Request back;
  ASSERT_TRUE(protocol::decode(protocol::encode(r), back));
  ASSERT_EQ(back.args.size(), r.args.size());
  for (qsizetype i = 0; i < r.args.size(); ++i) {
    EXPECT_EQ(back.args[i].metaType(), r.args[i].metaType()) << i;
    EXPECT_EQ(back.args[i].toString(), r.args[i].toString()) << i;
    EXPECT_EQ(back.args[i].toString().isNull(), r.args[i].toString().isNull()) << i;
  }
}

TEST(Protocol, RefusesMalformedMessages) {
  protocol::Request r;
  r.args = {QStringLiteral("text"), QVariantList{qint32(1), qint32(2)}};
  const QByteArray good = protocol::encode(r);
  protocol::Request out;
  // Every truncation, a trailing byte, a huge list count and an unknown tag are refused.
  for (qsizetype n = 0; n < good.size(); ++n) EXPECT_FALSE(protocol::decode(good.left(n), out)) << n;
  EXPECT_FALSE(protocol::decode(good + '\0', out));
  QByteArray hugeCount = good;
  // op (1), null clsid (4), null name (4), by-DISPID flag (1), DISPID (4), then the argument count.
  hugeCount[14] = char(0x7f);
  EXPECT_FALSE(protocol::decode(hugeCount, out));
  protocol::Reply reply;
  reply.result = QVariant::fromValue(QPoint(1, 2));   // not an automation value
  EXPECT_TRUE(protocol::encode(reply).isEmpty());
}
