// Texts the control takes from the platform's ANSI calls (security look-ups,
// the service manager, privilege names) come back through the ANSI code page:
// a character outside it reads as '?', whatever the world stores.
#include "netcontrol/lanbridge.h"

#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

namespace {

// The world is declared before the control, so it exists when the control is constructed and is
// destroyed after it.
class LanbridgeAnsiResults : public ::testing::Test {
protected:
  std::unique_ptr<test::World> world = test::worldFromJson(R"({
    "local": {"computer": "WS1", "user": "\u0141ukasz", "domain": "\u0141ODZ"},
    "domains": [{"netbios": "\u0141ODZ", "kind": "nt4", "sid": "S-1-5-21-1-2-3", "controllers": ["DC1"],
                 "accounts": [{"name": "\u0141ukasz", "rid": 1104}, {"name": "zed", "rid": 1105}]}],
    "computers": [{"name": "WS1", "domain": "\u0141ODZ",
      "shares": [{"name": "Data", "path": "C:\\Data", "acl": [{"account": "\u0141ODZ\\\u0141ukasz", "mask": "0x1F01FF"}]}],
      "services": [
        {"name": "Base", "display": "Base", "state": 4, "start": 2, "controls": 1},
        {"name": "Child", "display": "S\u0142u\u017cba", "state": 4, "start": 3, "controls": 1, "dependencies": ["Base"]},
        {"name": "Drv\u0141", "display": "Sterownik \u0141", "type": 1, "state": 4, "start": 1, "account": ""}]}]})");
  CLanbridgeCtrl ctl;
};

}  // namespace

TEST_F(LanbridgeAnsiResults, LookUpsAnswerThroughTheCodePage) {
  QString name;
  // The SID is passed in pieces: the authority 5, five sub-authorities (21, 1, 2, 3, 1104) and
  // zeros for the unused places, which together make S-1-5-21-1-2-3-1104.
  ASSERT_TRUE(ctl.GetNameFromSid(QString(), name, 5, 5, 21, 1, 2, 3, 1104, 0, 0, 0));
  EXPECT_EQ(name, QStringLiteral("?ODZ\\?ukasz"));

  QString domain, sid;
  // An account with a plain ASCII name is looked up, so a replacement character can only come from
  // the domain that is returned.
  ASSERT_TRUE(ctl.GetSIDFromName(QString(), QStringLiteral("zed"), domain, sid));
  EXPECT_EQ(domain, QStringLiteral("?ODZ"));
  qint32 rid = 0;
  domain.clear();
  ASSERT_TRUE(ctl.GetRIDFromName(QString(), QStringLiteral("zed"), domain, rid));
  EXPECT_EQ(domain, QStringLiteral("?ODZ"));

  QString account, permissions;
  ASSERT_TRUE(ctl.GetAccessControlEntries(QString(), QStringLiteral("Data"), account, permissions, 1));
  EXPECT_EQ(account, QStringLiteral("?ODZ\\?ukasz"));
}

TEST_F(LanbridgeAnsiResults, ServiceManagerTextsThroughTheCodePage) {
  QString list;
  qint32 count = 0;
  // Dependents are reported by display name, and each is followed by a comma and a space, the last
  // one included.
  ASSERT_TRUE(ctl.GetDependentServices(QString(), QStringLiteral("Base"), list, count));
  EXPECT_EQ(list, QStringLiteral("S?u?ba, "));

  QString internal, display;
  qint32 state = 0;
  // Only the entry with type 1 comes back as a device; the two services before it in the world are
  // passed over.
  ASSERT_TRUE(ctl.EnumDevices(QString(), internal, display, state, 1));
  EXPECT_EQ(internal, QStringLiteral("Drv?"));
  EXPECT_EQ(display, QStringLiteral("Sterownik ?"));
}
