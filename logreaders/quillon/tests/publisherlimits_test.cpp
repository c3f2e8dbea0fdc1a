// Publisher texts at their limits: a level its publisher gives no name, and
// the fixed size of the publisher table of one open log.
#include "logreaders/quillon/skeinview.h"
#include "logreaders/quillon/tests/readerfields.h"
#include "testsupport/testsupport.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

QJsonObject event(int number, const QString& source, int level) {
  return QJsonObject{{"recordNumber", number}, {"timeGenerated", 1700000000 + number}, {"eventId", 1}, {"level", level},
                     {"source", source}, {"computer", "VISTA1"}};
}

QJsonObject publisher(const QString& name, const QJsonArray& texts) { return QJsonObject{{"name", name}, {"texts", texts}}; }

QJsonObject text(const char* kind, int value, const QString& t) { return QJsonObject{{"kind", kind}, {"value", value}, {"text", t}}; }

std::unique_ptr<test::World> vistaWorld(const QJsonArray& events, const QJsonArray& publishers) {
  return std::make_unique<test::World>(QJsonObject{
      {"local", QJsonObject{{"computer", "ADMIN01"}}},
      {"computers", QJsonArray{QJsonObject{{"name", "ADMIN01"}, {"os", "6.0"}},
                               QJsonObject{{"name", "VISTA1"}, {"os", "6.1"},
                                           {"logs", QJsonArray{QJsonObject{{"name", "Application"}, {"kind", "channel"}, {"records", events}}}},
                                           {"publishers", publishers}}}}});
}

// A reader of VISTA1's Application channel, oldest first, opened on query.
void open(Skeinview& s, const QString& query = QStringLiteral("*")) {
  s.setServerName(QStringLiteral("VISTA1"));
  s.setChannelName(QStringLiteral("Application"));
  s.setQueryString(query);
  s.setSeekMostRecent(0);
  ASSERT_TRUE(s.OpenLog());
  ASSERT_TRUE(initRC(s));
}

}  // namespace

// The publisher names level 4 only: its level-2 events show "None" (not the
// fallback of a source without a publisher), every one of them, also after
// the log is opened again.
TEST(QuillonPublisherTexts, ALevelThePublisherDoesNotName) {
  const auto world = vistaWorld(QJsonArray{event(1, "Named", 2), event(2, "Named", 2), event(3, "Named", 4), event(4, "Named", 2),
                                           event(5, "Unknown", 2)},
                                QJsonArray{publisher("Named", QJsonArray{text("level", 4, "Info")})});
  Skeinview s;
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    open(s);
    QStringList levels;
    for (Fields f; next(s, f);) levels << f.levelText;
    EXPECT_EQ(levels, QStringList({"None", "None", "Info", "None", "Error"}));
    EXPECT_TRUE(s.CloseLog());
  }
}

// 1001 providers, each with its publisher, and the first one again: the
// 1001st gets no metadata in this open log, the first 1000 keep theirs.
TEST(QuillonPublisherTexts, TheThousandAndFirstProvider) {
  QJsonArray events, publishers;
  const auto name = [](int n) { return QStringLiteral("P%1").arg(n, 4, 10, QLatin1Char('0')); };
  for (int n = 1; n <= 1001; ++n) {
    events.append(event(n, name(n), 4));
    publishers.append(publisher(name(n), QJsonArray{text("level", 4, QStringLiteral("Level of ") + name(n)), text("opcode", 0, "Op")}));
  }
  events.append(event(1002, name(1), 4));
  const auto world = vistaWorld(events, publishers);

  Skeinview s;
  s.setLookupDescription(0);
  open(s);
  Fields f;
  for (int n = 1; n <= 1000; ++n) {
    ASSERT_TRUE(next(s, f));
    ASSERT_EQ(f.levelText, QStringLiteral("Level of ") + name(n));
  }
  EXPECT_EQ(s.ErrorDescription(), QString());
  ASSERT_TRUE(next(s, f));
  EXPECT_EQ(f.source, name(1001));
  EXPECT_EQ(s.ErrorDescription(), QStringLiteral("Warning 1003:  Could not open publisher metadata"));
  EXPECT_EQ(f.levelText, QStringLiteral("Information"));
  EXPECT_EQ(f.opcodeText, QStringLiteral("None"));
  EXPECT_EQ(f.keywordText, QStringLiteral("None"));
  ASSERT_TRUE(next(s, f));
  EXPECT_EQ(f.source, name(1));
  EXPECT_EQ(f.levelText, QStringLiteral("Level of P0001"));
  EXPECT_EQ(f.opcodeText, QStringLiteral("Op"));
  EXPECT_TRUE(s.CloseLog());

  // The table belongs to one open log: read alone, the same provider has its publisher.
  open(s, QStringLiteral("*[System[Provider[@Name='P1001']]]"));
  ASSERT_TRUE(next(s, f));
  EXPECT_EQ(f.levelText, QStringLiteral("Level of P1001"));
  EXPECT_EQ(f.opcodeText, QStringLiteral("Op"));
}
