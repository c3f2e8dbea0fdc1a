// The value texts of the reports, as tables of codes and their texts.
#include "reporter/modmain/requestnames.h"
#include "reporter/modmain/shared.h"
#include "reporter/modmain/valuetext.h"
#include "reporter/tests/reportertest.h"

#include "platform/com/variant.h"

#include <gtest/gtest.h>

namespace {

using namespace reporter::modMain;
using reportertest::SmallWorld;

// Style 0 gives lower case, 1 upper case and 2 a capital first letter; the unknown style 7 gives
// an empty text. Words and numbers are both read, so "12", -1 and 2.5 count as yes. Null, an empty
// variant and a word such as "maybe" count as no rather than raising an error.
TEST(ValueText, YesNo) {
  struct Case {
    QVariant value;
    qint32 style;
    const char* want;
  } cases[] = {
      {QStringLiteral("True"), 1, "YES"}, {QStringLiteral("false"), 2, "No"}, {platform::com::null(), 2, "No"}, {0, 7, ""},
      {-1, 0, "yes"},  {QVariant(), 1, "NO"}, {QStringLiteral("12"), 2, "Yes"}, {QStringLiteral("maybe"), 1, "NO"},
      {true, 1, "YES"}, {2.5, 2, "Yes"},
  };
  for (const Case& c : cases) EXPECT_EQ(BooleanToYesNo(c.value, c.style), QLatin1String(c.want)) << c.value.toString().toStdString() << " " << c.style;
}

TEST(ValueText, CodeTablesAndCaseStyles) {
  using Fn = QString (*)(qint32, qint32);
  // The functions share one signature, so a single table can drive them. An unknown style falls
  // back to lower case here, as style 9 shows, where BooleanToYesNo returns nothing. A code
  // without an entry gives an empty text, except for printers, which answer "unknown status".
  // Printer codes are matched as whole values: 0x600 has two bits set and matches no single state.
  struct Case {
    Fn fn;
    qint32 code, style;
    const char* want;
  } cases[] = {
      {DeviceStartTypeText, 2, 2, "Automatic"},    {DeviceStartTypeText, 0, 1, "BOOT"},     {DeviceStartTypeText, 5, 2, ""},
      {DeviceStartTypeText, 4, 9, "disabled"},     {ServiceStartTypeText, 0, 2, "Boot Start"}, {ServiceStartTypeText, 1, 1, "SYSTEM START"},
      {ServiceStartTypeText, -1, 0, ""},           {ServiceStateText, 2, 2, "Start Pending"}, {ServiceStateText, 7, 0, "paused"},
      {ServiceStateText, 5, 1, ""},                {ServiceStateText, 5, 2, ""},            {PrinterStatusText, 0x8000, 1, "PRINTER INITIALIZING"},
      {PrinterStatusText, 0x600, 1, "UNKNOWN STATUS"}, {PrinterStatusText, 0, 2, "Printer ready"}, {PrinterStatusText, 0x1000000, 0, "power save"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.fn(c.code, c.style), QLatin1String(c.want)) << c.code << " " << c.style << " " << c.want;
}

TEST(ValueText, TerminalServerTimeouts) {
  // The input is in milliseconds: 10800000 / 3600000 is 3 hours and 172800000 / 86400000 is 2
  // days. Zero is a case of its own. Division drops the fraction toward zero, so 999 gives 0
  // seconds and -1500 gives -1. One of a unit is written in the singular.
  const std::pair<qint32, const char*> cases[] = {{0, "Never"}, {60000, "1 minute"}, {10800000, "3 hours"}, {172800000, "2 days"},
                                                  {45000, "45 seconds"}, {999, "0 seconds"}, {-1500, "-1 seconds"}};
  for (const auto& [ms, want] : cases) EXPECT_EQ(TSTimeoutText(ms), QLatin1String(want)) << ms;
}

TEST(ValueText, ScheduledJobs) {
  SmallWorld world;   // en-US
  QString time;
  // The time is given in seconds after midnight: 9 * 3600 + 30 * 60 = 34200 is 9:30. Bit 0 of the
  // weekday mask is Monday, so 0b101 names Monday and Wednesday. The two spaces after the comma
  // are part of the expected text.
  EXPECT_EQ(FormatATJobSchedule(0x11, 9 * 3600 + 30 * 60, 0b101, 0, time).toStdString(), "Runs non-interactively, perpetually at 9:30:00 AM on Monday,  Wednesday");
  // The last argument is an output: it receives the time of day by itself, formatted for the
  // locale set above.
  EXPECT_EQ(time, "9:30:00 AM");
  // Bit n of the month mask stands for day n + 1, so bits 0 and 14 print as 1 and 15. With neither
  // mask set, as in the next check, the text ends in a space after the time.
  EXPECT_EQ(FormatATJobSchedule(0, 13 * 3600, 0, (1 << 0) | (1 << 14), time).toStdString(), "Runs interactively, once at 1:00:00 PM  1 15");
  EXPECT_EQ(FormatATJobSchedule(0, 0, 0, 0, time).toStdString(), "Runs interactively, once at 12:00:00 AM ");
}

TEST(ValueText, NamesAndDates) {
  SmallWorld world;
  // The value runs from the first equals sign to the comma after it. A text without an equals sign
  // comes back whole, and an empty one stays empty.
  const std::pair<const char*, const char*> rdns[] = {{"CN=Print Operators,CN=Builtin,DC=corp", "Print Operators"},
                                                      {"CN=Smith\\, John,OU=Staff", "Smith\\"},
                                                      {"plain", "plain"},
                                                      {"", ""}};
  for (const auto& [dn, want] : rdns) EXPECT_EQ(GetRDNValue(QLatin1String(dn)), QLatin1String(want)) << dn;
  const QDateTime when(QDate(2026, 3, 4), QTime(17, 6, 7));
  EXPECT_EQ(FormatDateValue(when, vbGeneralDate), "3/4/2026 5:06:07 PM");
  // An ISO text is accepted as a date as well as a QDateTime. Text that is no date, and a plain
  // number such as 42, give an empty result instead of an error.
  EXPECT_EQ(FormatDateValue(QStringLiteral("2026-03-04T17:06:07"), vbShortDate), "3/4/2026");
  EXPECT_EQ(FormatDateValue(QStringLiteral("not a date"), vbGeneralDate), "");
  EXPECT_EQ(FormatDateValue(42, vbGeneralDate), "");
  // The offset is the code less the base of object errors, -2147221504: 0x8000500D is -2147463155
  // as a signed number, and the difference is -241651.
  EXPECT_EQ(ObjectErrorOffset(qint32(0x8000500D)), -241651);
}

TEST(RequestNames, KindsAndModes) {
  SmallWorld world;
  // GetDomainModeName takes no arguments and answers from the settings of the living reporter, so
  // one has to exist before the calls below.
  reportertest::TestReporter t;
  EXPECT_EQ(GetObjectTypeName(0), "<Undefined>");
  EXPECT_EQ(GetObjectTypeName(11), "<Undefined>");
  EXPECT_EQ(GetObjectTypeName(7), "Domain Universal Group");
  const std::pair<qint32, const char*> modes[] = {{0, "Computer"}, {1, "WorkGroup"}, {2, "Windows NT 4"}, {3, ""}, {4, "Level X"}};
  for (const auto& [mode, want] : modes) {
    t.reporter.setDomainMode(mode);
    // Mode 4 shows the name given here. The name is set again on each pass so that a text from one
    // mode cannot leak into the next.
    t.reporter.setFunctionalityModeName(mode == 4 ? QStringLiteral("Level X") : QString());
    EXPECT_EQ(GetDomainModeName(), QLatin1String(want)) << mode;
  }
  reporter::TypeCollections types;
  EXPECT_EQ(GetObjectTypeList(types), "");
  // A null pointer counts as no objects; startReport passes its pointer on without a check and
  // relies on this.
  EXPECT_EQ(GetTotalObjectCount(nullptr), 0);
}

}  // namespace
