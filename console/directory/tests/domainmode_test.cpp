// Choosing a domain: its controller, names, kind and level, live and from
// the cache, on a small network and on the demo network.
#include "console/directory/domainmode.h"

#include "console/directory/domainlookup.h"
#include "console/directory/frmdomainconfig.h"
#include "console/directory/tests/directorytest.h"

#include "platform/ui/script.h"
#include "platform/world/world.h"

#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using directorytest::Console;

namespace {

// What choosing one domain should lead to. The dns and dn fields are compared only for types of 2
// and more, so they can stay empty for other domains.
struct Expected {
  const char* domain;
  bool found;
  qint32 type;
  int bitmap;
  const char* pdc;
  const char* dns;
  const char* dn;
};

// The same checks serve the live and the cached run, and how goes into each message to tell them
// apart.
void expectSelections(Console& console, const std::vector<Expected>& cases, const char* how) {
  DomainContext& d = console.context->domain;
  for (const Expected& c : cases) {
    // A value no domain has, so that the checks below can tell whether SelectDomain wrote the DN
    // or left it alone.
    d.CurrentDomainDN = QStringLiteral("before");
    // SelectDomain is given the name directly, but GetCurrentDomainPDC reads the chosen entry, so
    // both have to be set to the same domain.
    console.choose(QString::fromLatin1(c.domain));
    EXPECT_EQ(modMain::SelectDomain(c.domain), c.found) << how << " " << c.domain;
    EXPECT_EQ(d.ConsoleDomainType, c.type) << how << " " << c.domain;
    EXPECT_EQ(d.presentation().bitmap, c.bitmap) << how << " " << c.domain;
    EXPECT_EQ(d.presentation().visible, c.found) << how << " " << c.domain;
    EXPECT_EQ(modMain::GetCurrentDomainPDC(), c.pdc) << how << " " << c.domain;
    if (c.type >= 2) {
      EXPECT_EQ(d.CurrentDomainDN, c.dn) << how << " " << c.domain;
      EXPECT_EQ(modMain::GetPDCDomainDNSName(c.pdc), c.dns) << how << " " << c.domain;
      EXPECT_EQ(modMain::GetDomainLDAPPath(c.pdc), QStringLiteral("LDAP://") + QString(c.pdc).mid(2) + "/" + c.dn);
    } else {
      EXPECT_EQ(d.CurrentDomainDN, "before") << how << " " << c.domain;   // an NT 4 domain leaves it
    }
  }
}

}  // namespace

TEST(SelectDomain, KindsAndLevelsOfASmallNetwork) {
  Console console;
  struct Case { const char* domain; bool found; qint32 type; int bitmap; const char* tooltip; } cases[] = {
      {"CORP", true, 3, 108, "2003 Mode"},      {"RESEARCH", true, 2, 103, "2000 Mixed Mode"},
      {"LEGACY", true, 1, 102, "NT 4.0 Legacy"}, {"HOME", false, 0, 0, ""},
      {"NOSUCH", false, 0, 0, ""},               {"OFFLINE", false, 0, 0, ""},
  };
  std::vector<DomainModePresentation> shown;
  // Each signal is kept and the checks look at the newest. A failed selection has to announce
  // itself too: HOME follows LEGACY, and without a new signal the last bitmap would still be 102.
  QObject::connect(&console.context->domain, &DomainContext::domainModeShown,
                   [&](const DomainModePresentation& p) { shown.push_back(p); });
  for (const Case& c : cases) {
    EXPECT_EQ(modMain::SelectDomain(c.domain), c.found) << c.domain;
    EXPECT_EQ(console.context->domain.ConsoleDomainType, c.type) << c.domain;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().bitmap, c.bitmap) << c.domain;
    EXPECT_EQ(shown.back().tooltip, c.tooltip) << c.domain;
  }
}

TEST(SelectDomain, TheCacheDecidesTheLevelAndAnEmptyCachedControllerIsNoDomain) {
  Console console;
  // Each section tests one thing: CORP has a mode that differs from the live one, RESEARCH has no
  // mode at all, and LEGACY has an empty controller.
  console.writeDomainsFile("[General]\nDomainTotal=3\nUseCaching=1\n"
                           "[Domain1]\nNetBIOSName=CORP\nPDCName=\\\\CORPDC1\nDNSName=c\nDistinguishedName=DC=cached\nMode=8\n"
                           "[Domain2]\nNetBIOSName=RESEARCH\nPDCName=\\\\RDC1\nDNSName=r\nDistinguishedName=DC=r\n"
                           "[Domain3]\nNetBIOSName=LEGACY\nPDCName=\nMode=1\n");
  modMain::LoadDomainCache();
  const DomainContext& d = console.context->domain;
  EXPECT_TRUE(modMain::SelectDomain("CORP"));
  EXPECT_EQ(d.ConsoleDomainType, 2);   // cached 2003 interim, though the directory says 2003
  EXPECT_EQ(d.presentation().bitmap, 107);
  // The DN is the cached one as well, not that of the directory.
  EXPECT_EQ(d.CurrentDomainDN, "DC=cached");
  EXPECT_TRUE(modMain::SelectDomain("RESEARCH"));   // no cached mode: asked live
  EXPECT_EQ(d.ConsoleDomainType, 2);
  // LEGACY does have a controller on this network, but the empty cached entry counts as the answer
  // and no live look-up makes up for it.
  EXPECT_FALSE(modMain::SelectDomain("LEGACY"));
  EXPECT_EQ(d.ConsoleDomainType, 0);
}

TEST(SelectDomain, LevelsAbove2003AndTheLiveCodes) {
  const char* fixture = R"({ "local": { "computer": "ADMIN01", "domain": "NEW" },
    "domains": [ { "netbios": "NEW", "dns": "new.test", "dn": "DC=new,DC=test", "kind": "ad", "mode": 32, "controllers": ["NEWDC"] },
                 { "netbios": "NAT", "dns": "nat.test", "dn": "DC=nat,DC=test", "kind": "ad", "mode": 4, "controllers": ["NATDC"] },
                 { "netbios": "INT", "dns": "int.test", "dn": "DC=int,DC=test", "kind": "ad", "mode": 8, "controllers": ["INTDC"] } ],
    "computers": [ { "name": "ADMIN01", "domain": "NEW", "os": "6.0" }, { "name": "NEWDC", "domain": "NEW", "os": "6.0" },
                   { "name": "NATDC", "domain": "NAT", "os": "5.0" }, { "name": "INTDC", "domain": "INT", "os": "5.2" } ] })";
  Console console;
  // The old world is released before the next is built. A plain assignment would create the new
  // one while the old still existed.
  console.world.reset();
  console.world = test::worldFromJson(fixture);
  EXPECT_EQ(modMain::QueryDomainModeCode("\\\\NEWDC"), 32);
  EXPECT_EQ(modMain::QueryDomainModeCode("\\\\NATDC"), 4);
  EXPECT_EQ(modMain::QueryDomainModeCode("\\\\INTDC"), 8);
  // A controller that can't be found reads as 2 instead of raising an error, so this code alone
  // doesn't prove that a domain was reached.
  EXPECT_EQ(modMain::QueryDomainModeCode("\\\\NOWHERE"), 2);
  EXPECT_TRUE(modMain::SelectDomain("NEW"));
  // Mode 32 shares type 3 with the 2003 level; only the tooltip sets it apart.
  EXPECT_EQ(console.context->domain.ConsoleDomainType, 3);
  EXPECT_EQ(console.context->domain.presentation().tooltip, "2008 or Later Mode");
}

TEST(DemoNetwork, EachDomainIsRightLiveAndFromTheConfiguredCache) {
  Console console(platform::world::demoFixturePath());
  const std::vector<Expected> cases = {
      {"CORP", true, 3, 108, "\\\\CORPDC1", "corp.harrowgate.test", "DC=corp,DC=harrowgate,DC=test"},
      {"RESEARCH", true, 3, 108, "\\\\RDC01", "research.harrowgate.test", "DC=research,DC=harrowgate,DC=test"},
      {"LEGACY", true, 1, 102, "\\\\NTPDC01", "", ""},
      {"HOME", false, 0, 0, "", "", ""},
  };
  // The live run comes first, while no cache has been loaded. After the dialog below the same
  // look-ups would answer from the cache.
  expectSelections(console, cases, "live");

  // The configuration dialog fills the list from the network and writes the cache.
  console.context->settings.StartupDomain = "CORP";
  {
    // The script stands in for the user at message boxes, so it is created before the dialog and
    // outlives it.
    platform::ui::Script script;
    frmDomainConfig dialog;
    dialog.findChild<QRadioButton*>("optDomainCaching(0)")->click();
    // The answer is queued before the click, because the question comes up while click() is still
    // running.
    script.answer(platform::ui::vbYes);
    dialog.findChild<QPushButton*>("cmdAutoConfig")->click();
    dialog.findChild<QPushButton*>("cmdClose")->click();
  }
  const DomainContext& d = console.context->domain;
  // The test itself never calls LoadDomainCache, so the dialog has to have put its new file into
  // use. If it hadn't, the second run would pass on live answers and prove nothing about the
  // cache.
  ASSERT_TRUE(d.DomainCachingOn);
  EXPECT_EQ(d.CachedDomainNames, QStringList({"CORP", "LEGACY", "RESEARCH"}));
  // HOME is left out because the dialog found no controller for it and didn't cache it. The other
  // three must give the same values as in the live run.
  expectSelections(console, {cases[0], cases[1], cases[2]}, "cached");
}
