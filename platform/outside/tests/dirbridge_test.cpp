// The Dirbridge stand-in over a small network: controllers, name forms and trusts.
#include "platform/outside/dirbridge.h"

#include "platform/com/error.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using platform::outside::Dirbridge;

namespace {

class DirbridgeTest : public ::testing::Test {
protected:
  void SetUp() override { world_ = test::worldFrom("directory-domains.json"); }
  std::unique_ptr<test::World> world_;
  Dirbridge d;
};

struct Trust {
  QString netbios, dns;
  qint32 flags, type;
  bool operator==(const Trust&) const = default;
};

// Collects the trusts in the order the calls need: the count first, then each index from 1 to n
// with the same server and flags, since the index counts within the filtered list.
std::vector<Trust> trustsOf(Dirbridge& d, const QString& server, qint32 flags) {
  std::vector<Trust> out;
  const qint32 n = d.DsGetDomainTrustCount(server, flags);
  for (qint32 i = 1; i <= n; ++i) {
    // Values that no expected trust has, so an output the call leaves untouched fails the
    // comparison.
    Trust t{"x", "x", -1, -1};
    d.DsGetDomainTrustInfo(server, flags, i, t.netbios, t.dns, t.flags, t.type);
    out.push_back(t);
  }
  return out;
}

}  // namespace

// With an empty domain the computer's own domain decides, so NTBDC leads to \\NTPDC; with both
// empty the answer is \\CORPDC1. Where no controller can be given the answer is an empty text, not
// an error.
TEST_F(DirbridgeTest, FindsAControllerByDomainOrComputer) {
  struct Case { const char* computer; const char* domain; const char* want; } cases[] = {
      {"", "CORP", "\\\\CORPDC1"},      {"", "corp.example.test", "\\\\CORPDC1"}, {"", "legacy", "\\\\NTPDC"},
      {"", "RESEARCH", "\\\\RDC1"},     {"", "OFFLINE", ""},                      {"", "HOME", ""},
      {"", "NOSUCH", ""},               {"\\\\RDC1", "", "\\\\RDC1"},             {"NTBDC", "", "\\\\NTPDC"},
      {"", "", "\\\\CORPDC1"},          {"HOMEPC", "", ""},                       {"GHOST", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(d.DsGetFlatDCName(c.computer, c.domain), c.want) << c.computer << "|" << c.domain;
}

TEST_F(DirbridgeTest, ConvertsDomainNamesBetweenTheNt4AndDistinguishedForms) {
  EXPECT_EQ(d.DsConvertNames("\\\\CORPDC1", 2, 1, "CORP\\"), "DC=corp,DC=example,DC=test");
  EXPECT_EQ(d.DsConvertNames("CORPDC1", 2, 1, "research"), "DC=research,DC=example,DC=test");
  EXPECT_EQ(d.DsConvertNames("\\\\CORPDC1", 2, 1, "LEGACY\\"), "");
  EXPECT_EQ(d.DsConvertNames("\\\\CORPDC1", 2, 1, "CORP\\alice"), "");
  EXPECT_EQ(d.DsConvertNames("\\\\CORPDC1", 1, 2, "dc=corp,dc=example,dc=test"), "CORP\\");
  EXPECT_EQ(d.DsConvertNames("\\\\CORPDC1", 3, 1, "CORP\\"), "");
  EXPECT_THROW(d.DsConvertNames("\\\\OFFDC", 2, 1, "CORP\\"), platform::com::Error);
}

TEST_F(DirbridgeTest, ListsTheOwnDomainAndTheTrustsByDirection) {
  EXPECT_EQ(trustsOf(d, "\\\\CORPDC1", 8), (std::vector<Trust>{{"CORP", "corp.example.test", 8, 2}}));
  EXPECT_EQ(trustsOf(d, "", 8), (std::vector<Trust>{{"CORP", "corp.example.test", 8, 2}}));
  // An entry is listed when its flags share a bit with the filter. LEGACY has 34 = 32 + 2 and so
  // appears for 32 and for 2; RESEARCH has 32 and appears only for the first.
  EXPECT_EQ(trustsOf(d, "\\\\CORPDC1", 32),
            (std::vector<Trust>{{"LEGACY", "", 34, 1}, {"RESEARCH", "research.example.test", 32, 2}}));
  EXPECT_EQ(trustsOf(d, "\\\\CORPDC1", 2), (std::vector<Trust>{{"LEGACY", "", 34, 1}}));
  // Seen from NTPDC, CORP has no DNS name and type 1, though its own controller reports it with
  // corp.example.test and type 2.
  EXPECT_EQ(trustsOf(d, "\\\\NTPDC", 8 | 2), (std::vector<Trust>{{"LEGACY", "", 8, 1}, {"CORP", "", 34, 1}}));
  EXPECT_TRUE(trustsOf(d, "HOMEPC", 8 | 2 | 32).empty());

  QString netbios = "kept", dns = "kept";
  qint32 flags = 5, type = 5;
  // The filter 32 matches two trusts, so index 3 is past the end; the outputs are then cleared and
  // do not keep the caller's values.
  d.DsGetDomainTrustInfo("\\\\CORPDC1", 32, 3, netbios, dns, flags, type);
  EXPECT_EQ(netbios, "");
  EXPECT_EQ(flags, 0);
}

TEST_F(DirbridgeTest, AServerThatCannotBeReachedRaises) {
  try {
    d.DsGetDomainTrustCount("\\\\OFFDC", 8);
    FAIL() << "no error";
  } catch (const platform::com::Error& e) {
    EXPECT_EQ(e.number, platform::HRESULT_FROM_WIN32(platform::ERROR_BAD_NETPATH));
  }
  EXPECT_THROW(d.DsGetDomainTrustCount("\\\\GHOST", 8), platform::com::Error);
}

TEST_F(DirbridgeTest, AnswersByNameThroughTheAutomationLayer) {
  const platform::com::Object o = platform::outside::CreateDirbridge();
  EXPECT_EQ(o.call("DsGetFlatDCName", {QString(), QStringLiteral("RESEARCH")}).toString(), "\\\\RDC1");
  // Outputs are written back into the list, so it must be a variable with a place for each of
  // them; positions 3 and 4 are the two names.
  QVariantList args{QStringLiteral("\\\\CORPDC1"), 8, 1, QString(), QString(), 0, 0};
  o.call("DsGetDomainTrustInfo", args);
  EXPECT_EQ(args.at(3).toString(), "CORP");
  EXPECT_EQ(args.at(4).toString(), "corp.example.test");
}

TEST(DirbridgeGuids, NamesTheObjectsOfTheControllersDomain) {
  auto w = test::worldFromJson(R"({
    "domains": [
      {"netbios": "CORP", "dn": "DC=corp,DC=test", "controllers": ["CORPDC1"], "directory": [
        {"dn": "OU=Sales,DC=corp,DC=test", "objectClass": "organizationalUnit", "objectGUID": "6f1e2d3c-0000-4000-8000-00000000000a"},
        {"dn": "OU=Staff,DC=corp,DC=test", "objectClass": "organizationalUnit", "objectGUID": "{6F1E2D3C-0000-4000-8000-00000000000B}"}]},
      {"netbios": "LAB", "dn": "DC=lab,DC=test", "controllers": ["LABDC1"], "directory": [
        {"dn": "OU=Bench,DC=lab,DC=test", "objectClass": "organizationalUnit", "objectGUID": "6f1e2d3c-0000-4000-8000-00000000000c"}]},
      {"netbios": "HOME", "kind": "workgroup"}],
    "computers": [{"name": "CORPDC1", "domain": "CORP"}, {"name": "WS1", "domain": "CORP"}, {"name": "LABDC1", "domain": "LAB"},
                  {"name": "HOMEPC", "domain": "HOME"}, {"name": "OFFPC", "domain": "CORP", "reachable": false}]
  })");
  Dirbridge d;
  // Starts from a cleared list because d is shared by the calls, then reads the indexes -1 to 5,
  // one before and one past the five entries added.
  const auto convert = [&](const QString& dc) {
    d.ClearGuidsForConversion();
    // These differ from the stored GUIDs in case and braces, and include one of the other domain,
    // one that is no GUID and a repeat.
    for (const char* g : {"6F1E2D3C-0000-4000-8000-00000000000A", "{6f1e2d3c-0000-4000-8000-00000000000b}",
                          "6f1e2d3c-0000-4000-8000-00000000000c", "not a guid", "6f1e2d3c-0000-4000-8000-00000000000a"})
      d.AddGuidsForConversion(QString::fromLatin1(g));
    d.ConvertGuids(dc);
    QStringList names;
    for (qint32 i = -1; i <= 5; ++i) names << d.RetrieveConvertedGuid(i);
    return names;
  };
  const QString sales = "OU=Sales,DC=corp,DC=test", staff = "OU=Staff,DC=corp,DC=test";
  // An entry without a match keeps its place as an empty text, so the index still follows the
  // order of adding: index 4, the repeat, gives sales again after the gaps at 2 and 3.
  EXPECT_EQ(convert("\\\\CORPDC1"), (QStringList{"", sales, staff, "", "", sales, ""}));
  EXPECT_EQ(convert("WS1"), (QStringList{"", sales, staff, "", "", sales, ""}));   // any computer of the domain
  EXPECT_EQ(convert("LABDC1"), (QStringList{"", "", "", "OU=Bench,DC=lab,DC=test", "", "", ""}));
  EXPECT_EQ(convert("HOMEPC"), QStringList(7, QString()));
  EXPECT_THROW(convert("OFFPC"), platform::com::Error);
  EXPECT_THROW(convert("GHOST"), platform::com::Error);

  // A list changed since it was converted gives no names until converted again.
  convert("CORPDC1");
  // This is the sixth entry, after the five that convert left in d, so its name comes at index 5.
  d.AddGuidsForConversion(QStringLiteral("6f1e2d3c-0000-4000-8000-00000000000b"));
  EXPECT_EQ(d.RetrieveConvertedGuid(0), "");
  d.ConvertGuids(QStringLiteral("CORPDC1"));
  EXPECT_EQ(d.RetrieveConvertedGuid(5), staff);
  d.ClearGuidsForConversion();
  EXPECT_EQ(d.RetrieveConvertedGuid(0), "");

  // By name, as the log reader calls it.
  const platform::com::Object o = platform::outside::CreateDirbridge();
  o.call("ClearGuidsForConversion");
  o.call("AddGuidsForConversion", {QStringLiteral("6f1e2d3c-0000-4000-8000-00000000000a")});
  o.call("ConvertGuids", {QStringLiteral("CORPDC1")});
  EXPECT_EQ(o.call("RetrieveConvertedGuid", {0}).toString(), sales);
}
