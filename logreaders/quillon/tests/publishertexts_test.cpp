// Events of the demo network's Vista computers read through Skeinview: the
// publisher's names of levels, tasks, opcodes and keywords, descriptions from
// its messages, the fallbacks for a publisher the computer does not know, and
// channel configuration through the reader's handle members.
#include "logreaders/quillon/skeinview.h"
#include "logreaders/quillon/tests/readerfields.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

namespace {

class QuillonDemo : public ::testing::Test {
protected:
  static void SetUpTestSuite() { world_ = test::worldFrom(test::sourceDir() + QStringLiteral("/worlds/demo.json")).release(); }
  static void TearDownTestSuite() { delete world_; }
  static test::World* world_;
};
test::World* QuillonDemo::world_ = nullptr;

}  // namespace

TEST_F(QuillonDemo, PublisherTextsOfTheDemoEvents) {
  struct Case {
    const char* server; const char* channel; const char* source; int eventId;
    const char* level; const char* task; const char* opcode; const char* keyword; const char* description; const char* warning;
  } cases[] = {
      {"", "Security", "Security-Auditing", 4624, "Information", "Logon", "Info", "Audit Success",
       "An account was successfully logged on.    Subject:  \tAccount Name:\t\tADMIN01$  \tAccount Domain:\t\tCORP    Logon Type:\t\t\t", ""},
      {"\\\\WS014", "Security", "Security-Auditing", 4625, "Information", "Logon", "Info", "Audit Failure", "An account failed to log on.", ""},
      {"", "System", "Service Control Manager", 7036, "Information", "None", "Info", "Classic",
       "The Remote Registry service entered the running state.", ""},
      {"WS014", "System", "Service Control Manager", 7000, "Error", "None", "Info", "Classic",
       "The Symantec AntiVirus service failed to start due to the following error:   The service did not answer the start or control request in time.",
       ""},
      // Sources the computer keeps no publisher for: the fixed fallbacks.
      {"", "System", "W32Time", 35, "Warning", "None", "None", "None",
       "Event metadata not available: XML EventData fragment follows: <Event><EventData>",
       "Warning 1004:  Could not format event description framework"},
      {"", "Security", "Security", 529, "Information", "2", "None", "None",
       "Event metadata not available: XML EventData fragment follows: <Event><EventData>",
       "Warning 1004:  Could not format event description framework"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.server) + " " + c.channel + " " + std::to_string(c.eventId));
    Skeinview s;
    s.setServerName(QString::fromLatin1(c.server));
    s.setChannelName(QString::fromLatin1(c.channel));
    s.setQueryString(QStringLiteral("*"));
    s.setRemoveCRLF(-1);
    ASSERT_TRUE(s.OpenLog());
    ASSERT_TRUE(initRC(s));
    Fields f;
    bool found = false;
    while (!found && next(s, f)) found = f.eventId == c.eventId && f.source == QString::fromLatin1(c.source);
    ASSERT_TRUE(found);
    EXPECT_EQ(f.levelText, QString::fromLatin1(c.level));
    EXPECT_EQ(f.task, QString::fromLatin1(c.task));
    EXPECT_EQ(f.opcodeText, QString::fromLatin1(c.opcode));
    EXPECT_EQ(f.keywordText, QString::fromLatin1(c.keyword));
    EXPECT_TRUE(f.description.startsWith(QString::fromLatin1(c.description))) << f.description.toStdString();
    if (*c.warning) { EXPECT_EQ(s.ErrorDescription(), QString::fromLatin1(c.warning)); }
    EXPECT_TRUE(s.CloseLog());
  }
}

// Channel settings come from the channel's configuration, by the value's type;
// a log handle serves the log's own properties.
TEST_F(QuillonDemo, ChannelConfiguration) {
  Skeinview s;
  const qint32 config = s.GetChannelConfigHandle(QStringLiteral("WS014"), QStringLiteral("Security"));
  ASSERT_NE(config, 0);
  struct Case { qint32 prop; bool ok; qint32 hi, lo; const char* text; } cases[] = {
      {0, false, 7, 7, "x"},                          // enabled: a Boolean is refused, outputs untouched
      {2, true, 7, 0, "x"},                           // type: 32 bits into IntLo alone
      {8, true, 0, 134217728, "x"},                   // maximum size: 64 bits
      {9, true, 7, 7, "%SystemRoot%\\System32\\Winevt\\Logs\\Security.evtx"},
      {12, false, 7, 7, "x"},                         // a property with no value
      {21, false, 7, 7, "x"},                         // beyond the known identifiers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prop);
    qint32 hi = 7, lo = 7;
    QString text = QStringLiteral("x");
    EXPECT_EQ(s.GetChannelConfigProperty(config, c.prop, hi, lo, text), c.ok);
    EXPECT_EQ(hi, c.hi);
    EXPECT_EQ(lo, c.lo);
    EXPECT_EQ(text, QString::fromLatin1(c.text));
  }
  qint32 hi = 0, lo = 0;
  QString text;
  const qint32 local = s.GetChannelConfigHandle(QString(), QStringLiteral("System"));
  ASSERT_NE(local, 0);
  EXPECT_TRUE(s.GetChannelConfigProperty(local, 8, hi, lo, text));
  EXPECT_EQ(lo, 16777216);
  const qint32 log = s.GetLogFileHandle(QStringLiteral("WS014"), QStringLiteral("Security"));
  ASSERT_NE(log, 0);
  EXPECT_TRUE(s.GetLogProperty(log, 5, hi, lo, text));
  EXPECT_EQ(lo, 412);
  EXPECT_TRUE(s.GetLogProperty(log, 4, hi, lo, text));   // attributes: archive
  EXPECT_EQ(lo, 0x20);
  EXPECT_TRUE(s.GetLogProperty(log, 3, hi, lo, text));   // the size of the file its events fill, in whole chunks
  EXPECT_EQ(hi, 0);
  EXPECT_EQ((lo - 4096) % 65536, 0);
  EXPECT_GT(lo, 4096);
  EXPECT_FALSE(s.GetLogProperty(log, 0, hi, lo, text));  // a time is not among the types it hands out

  EXPECT_EQ(s.GetChannelConfigHandle(QStringLiteral("WS014"), QStringLiteral("Nope")), 0);
  EXPECT_EQ(s.GetChannelConfigHandle(QStringLiteral("NOSUCH"), QStringLiteral("Security")), 0);
  s.CloseChannelConfigHandle(config);
  EXPECT_FALSE(s.GetChannelConfigProperty(config, 8, hi, lo, text));
  EXPECT_FALSE(s.GetChannelConfigProperty(999, 8, hi, lo, text));
  EXPECT_EQ(s.ErrorDescription(), QString());
}
