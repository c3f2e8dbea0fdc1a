// Trust records, the trusted-domain list, the start-up domain, SID texts and
// the Lanbridge calls without a control.
#include "console/directory/outsidecalls.h"
#include "console/directory/sidtext.h"
#include "console/directory/trusts.h"

#include "console/directory/tests/directorytest.h"

#include <QComboBox>

#include <gtest/gtest.h>

using directorytest::Console;

namespace {

QStringList entries(const QComboBox& combo) {
  QStringList out;
  for (int i = 0; i < combo.count(); ++i) out << combo.itemText(i);
  return out;
}

}  // namespace

TEST(Trusts, TheFirstRecordOfADomainDecidesWhetherItIsInTheForest) {
  // DOWN has a forest bit but type 1, EXT has type 2 but neither forest bit, and BOTH has the two
  // bits together, so type and attributes are tested apart. TREE is listed twice, and only its
  // first record may count.
  const std::vector<TrustInfo> trusts = {{"DOWN", "", 1, 0x400000}, {"TREE", "", 2, 0x400000}, {"ROOT", "", 2, 0x800000},
                                         {"BOTH", "", 2, 0xC00000}, {"EXT", "", 2, 0x8},       {"TREE", "", 1, 0}};
  struct Case { const char* name; bool forest; } cases[] = {
      {"tree", true}, {"ROOT", true}, {"BOTH", true}, {"EXT", false}, {"DOWN", false}, {"NONE", false}};
  for (const Case& c : cases) EXPECT_EQ(modMain::IsForestTrustDomain(c.name, trusts), c.forest) << c.name;
  // With the type 1 record first, the type 2 record behind it must not be reached.
  EXPECT_FALSE(modMain::IsForestTrustDomain("TREE", {{"TREE", "", 1, 0x400000}, {"TREE", "", 2, 0x400000}}));
}

TEST(Trusts, TrustedDomainListsOnBothKindsOfConsole) {
  {
    Console console;
    QComboBox combo;
    // An entry left from earlier use shows that the fill clears the box first.
    combo.addItem("stale");
    // The server name goes in without backslashes here; the fill adds them for its directory
    // calls. CORP appears once although it is both the account domain and the primary domain.
    modMain::FillTrustedDomainsCombo("CORPDC1", combo, true);
    EXPECT_EQ(entries(combo), QStringList({"CORP (corp.example.test)", "LEGACY"}));
    modMain::FillTrustedDomainsCombo("\\\\RDC1", combo, false);
    EXPECT_EQ(entries(combo), QStringList({"RESEARCH (research.example.test)", "CORP (corp.example.test)"}));
    // A server that gives no answer must leave the box empty, not holding the two RESEARCH entries
    // from the call before.
    modMain::FillTrustedDomainsCombo("\\\\OFFDC", combo, true);
    EXPECT_TRUE(entries(combo).isEmpty());
  }
  Console older(QStringLiteral("directory-domains.json"), false);
  QComboBox combo;
  modMain::FillTrustedDomainsCombo("\\\\CORPDC1", combo, true);
  // On this path the entries are the control's bare names, so no DNS name follows in brackets.
  EXPECT_EQ(entries(combo).front(), "CORP");
  EXPECT_EQ(entries(combo).count("CORP"), 1);   // the account domain and the primary domain are one
}

TEST(Trusts, TheStartupDomainIsTheSettingOrThisMachinesDomain) {
  Console console;
  EXPECT_EQ(modMain::GetStartupDomain(), "CORP");
  // The setting comes back as written, without a change of case.
  console.context->settings.StartupDomain = "Research";
  EXPECT_EQ(modMain::GetStartupDomain(), "Research");
}

TEST(SidText, PassesTheNumbersAndRefusesWhatIsNoSid) {
  Console console;
  QString account;
  EXPECT_TRUE(modMain::SidStringToAccountName("\\\\CORPDC1", account, "S-1-5-18"));
  EXPECT_TRUE(account.endsWith("SYSTEM")) << account.toStdString();
  EXPECT_TRUE(modMain::SidStringToAccountName("\\\\CORPDC1", account, "S-1-5-32-544"));
  EXPECT_TRUE(account.endsWith("Administrators")) << account.toStdString();
  // The long text has nine numbers after the authority, one more than the eight slots that
  // GetNameFromSid is given below, and 4294967296 is 2^32, one past the largest unsigned 32-bit
  // value.
  for (const char* bad : {"", "S-1-", "S-1-5", "X-1-5-18", "S-1-5-x", "S-1-5-1-2-3-4-5-6-7-8-9", "S-1-5-4294967296"}) {
    // Set again on each pass, so that a refused text that wrote to the output would show.
    account = "kept";
    EXPECT_FALSE(modMain::SidStringToAccountName("\\\\CORPDC1", account, bad)) << bad;
    EXPECT_EQ(account, "kept") << bad;
  }
  // 4294967295 still fits in 32 unsigned bits, so this case differs from the overflowing one in
  // the list.
  EXPECT_FALSE(modMain::SidStringToAccountName("\\\\CORPDC1", account, "S-1-5-21-1-2-3-4294967295"));
}

TEST(LanbridgeCalls, WithoutTheControlAnswerNoAndLeaveTheirOutputs) {
  Console console;
  // An empty object takes the place of the control, so the calls below have nothing to reach.
  console.context->host.NetX = platform::com::Object();
  QString text = "kept";
  EXPECT_FALSE(lanbridge::EnumServers("CORP", text, 8, 1));
  EXPECT_FALSE(lanbridge::EnumTrusting("\\\\CORPDC1", text, 1));
  EXPECT_FALSE(lanbridge::EnumUsers("\\\\CORPDC1", text, 1));
  const qint32 subs[8] = {18};
  EXPECT_FALSE(lanbridge::GetNameFromSid("\\\\CORPDC1", text, 5, 1, subs));
  EXPECT_EQ(text, "kept");
}
