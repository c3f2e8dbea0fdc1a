// The report request: the Reporter's properties and their defaults, the
// object list, the writer the ReportFormat setter prepares, and calls by
// DISPID in the interface's order.
#include "reporter/tests/reportertest.h"

#include "reporter/dispatchtable.h"
#include "reporter/progress/frmmain.h"

#include "platform/com/dispatcher.h"
#include "platform/com/dispatchtable.h"

#include <gtest/gtest.h>

namespace {

using namespace reporter;

// A new Reporter is usable without a single setter: silent, ascending, HTML. The run tests lean on
// these values where they set no mode or format.
TEST(ReportRequest, PropertiesStartAtTheirZeroValues) {
  reportertest::SmallWorld world;
  reportertest::TestReporter t;
  Reporter& r = t.reporter;
  EXPECT_EQ(r.ReportOutputPath(), "");
  EXPECT_EQ(r.DomainMode(), dmComputer);
  EXPECT_EQ(r.OpMode(), OM_SILENT);
  EXPECT_EQ(r.SortDirection(), SORT_DIR_ASC);
  EXPECT_EQ(r.PropertyDisplayMode(), PDM_ALL_PROPS);
  EXPECT_EQ(r.ReportFormat(), ROS_HTML);
  EXPECT_EQ(r.PersistenceBehavior(), PB_APPEND);
  EXPECT_EQ(r.ComputerData(), 0);
  EXPECT_EQ(r.DatabaseFormat(), USE_JET_351);
  // The format already reads as HTML, yet no writer is prepared, because preparing one is the
  // setter's work and the setter has not run.
  EXPECT_EQ(r.PreparedWriter(), nullptr);
  EXPECT_FALSE(t.reporter.engineData().progressWindow().isVisible());   // loaded, not shown
}

// Room for 1000 objects at the start, doubled when an object no longer fits: the 1001st raises the
// bound to 2000 and the 2001st to 4000. Positions count from 1, and earlier entries must survive
// each enlargement.
TEST(ReportRequest, ObjectListDoublesItsRoom) {
  reportertest::SmallWorld world;
  reportertest::TestReporter t;
  const ReportableObjects& list = t.reporter.engineData().objects;
  EXPECT_EQ(list.UpperBound(), 1000);
  qint32 type = rotDomainUser;
  for (int i = 1; i <= 2001; ++i) {
    // False is what the call returns for an object it has added; the count checked below shows
    // that none was dropped.
    EXPECT_FALSE(t.reporter.AddReportableObject(QStringLiteral("WinNT://D/u%1").arg(i), type));
    if (i == 1000) { EXPECT_EQ(list.UpperBound(), 1000); }
    if (i == 1001) { EXPECT_EQ(list.UpperBound(), 2000); }
  }
  EXPECT_EQ(list.UpperBound(), 4000);
  EXPECT_EQ(list.Count(), 2001);
  EXPECT_EQ(list.at(1).DirectoryPath, "WinNT://D/u1");
  EXPECT_EQ(list.at(1000).DirectoryPath, "WinNT://D/u1000");
  EXPECT_EQ(list.at(2001).ObjectType, rotDomainUser);
}

TEST(ReportRequest, FormatSetterPreparesAWriter) {
  reportertest::SmallWorld world;
  reportertest::TestReporter t;
  for (const qint32 format : {ROS_HTML, ROS_MDB, ROS_PLAIN_TEXT}) {
    t.reporter.setReportFormat(format);
    EXPECT_NE(t.reporter.PreparedWriter(), nullptr) << format;
  }
  // An unknown format is stored as given, and the writer prepared for the previous format is
  // dropped rather than kept.
  t.reporter.setReportFormat(7);
  EXPECT_EQ(t.reporter.ReportFormat(), 7);
  EXPECT_EQ(t.reporter.PreparedWriter(), nullptr);
  t.run();   // no writer: nothing written, the process still ends
  EXPECT_EQ(t.ended, 1);
}

TEST(ReportRequest, MembersByDispid) {
  reportertest::SmallWorld world;
  // Ties the Reporter's meta-object to its DISPID table. It is declared before the first call by
  // number, since Member(n) carries no name to look up.
  const platform::com::ClassDispatch tables[] = {{&Reporter::staticMetaObject, reporterDispatch()}};
  platform::com::declareDispatchTables(tables);
  reportertest::TestReporter t;
  platform::com::putProperty(&t.reporter, platform::com::Member(1), QStringLiteral("/tmp/out.htm"));
  EXPECT_EQ(t.reporter.ReportOutputPath(), "/tmp/out.htm");
  // A round trip through the same DISPID, with the eleven low bits set (2047), shows that put and
  // get reach one property.
  platform::com::putProperty(&t.reporter, platform::com::Member(13), 0x7FF);
  EXPECT_EQ(platform::com::getProperty(&t.reporter, platform::com::Member(13)).toInt(), 0x7FF);
  // The cast stores a plain integer in the variant instead of the enumeration's own type.
  // Arguments stand in the order of AddReportableObject: path, then type.
  QVariantList add{QStringLiteral("WinNT://LEGACY/jdoe,user"), qint32(rotDomainUser)};
  EXPECT_FALSE(platform::com::invoke(&t.reporter, platform::com::Member(15), add).toBool());
  EXPECT_EQ(t.reporter.engineData().objects.Count(), 1);
  QVariantList none;
  platform::com::invoke(&t.reporter, platform::com::Member(14), none);   // Report: arms the timer, returns at once
  // The run itself waits for the timer, and no event loop turns in this test, so the timer is
  // still active and the end of the process has not been recorded.
  EXPECT_TRUE(t.reporter.engineData().progressWindow().JQTTimer1->isActive());
  EXPECT_EQ(t.ended, 0);
}

}  // namespace
