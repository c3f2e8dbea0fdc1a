// The domain cache and the look-ups of the current domain, from the cache,
// from Dirbridge and from Lanbridge and the controllers' registries.
#include "console/directory/domainlookup.h"
#include "console/directory/domainmode.h"

#include "console/directory/tests/directorytest.h"

#include "platform/world/internal.h"

#include <gtest/gtest.h>

using directorytest::Console;

namespace {

// The cached CORP values differ from the live ones on purpose: CORPDC2 instead of CORPDC1 and
// "corp.cached" instead of "corp.example.test". An answer thus shows which source it came from.
// LEGACY has an empty DNS name and DN, as an NT 4 domain does.
const QByteArray kTwoDomains =
    "[General]\r\nDomainTotal=2\r\nUseCaching=1\r\n"
    "[Domain1]\r\nNetBIOSName=CORP\r\nPDCName=\\\\CORPDC2\r\nDNSName=corp.cached\r\nDistinguishedName=DC=corp,DC=cached\r\nMode=4\r\n"
    "[Domain2]\r\nNetBIOSName=LEGACY\r\nPDCName=\\\\NTPDC\r\nDNSName=\r\nDistinguishedName=\r\nMode=1\r\n";

}  // namespace

// A file with a repeated name, a repeated controller or fewer sections than DomainTotal states is
// refused as a whole: caching goes off and the total falls to 0. Names and controllers are
// compared without regard to case, so "CORP" and "corp" clash, as do "\\\\DC" and "\\\\dc".
// Caching switched off by choice is different, for its total of 1 is kept.
TEST(DomainCache, LoadsOrTurnsCachingOff) {
  struct Case {
    const char* name;
    QByteArray file;
    bool on;
    qint32 total;
  } cases[] = {
      {"two domains", kTwoDomains, true, 2},
      {"no file", {}, false, 0},
      {"caching chosen off", "[General]\nDomainTotal=1\nUseCaching=0\n[Domain1]\nNetBIOSName=CORP\n", false, 1},
      {"no domains though caching is on", "[General]\nDomainTotal=0\nUseCaching=1\n", false, 0},
      {"a name twice", "[General]\nDomainTotal=2\nUseCaching=1\n[Domain1]\nNetBIOSName=CORP\nPDCName=\\\\A\n"
                       "[Domain2]\nNetBIOSName=corp\nPDCName=\\\\B\n", false, 0},
      {"a controller twice", "[General]\nDomainTotal=2\nUseCaching=1\n[Domain1]\nNetBIOSName=A\nPDCName=\\\\DC\n"
                             "[Domain2]\nNetBIOSName=B\nPDCName=\\\\dc\n", false, 0},
      {"more sections counted than written", "[General]\nDomainTotal=3\nUseCaching=1\n[Domain1]\nNetBIOSName=A\n", false, 0},
  };
  for (const Case& c : cases) {
    Console console;
    // The {} in the "no file" case is a null byte array, so nothing is written and the load meets
    // a missing file, not an empty one.
    if (!c.file.isNull()) console.writeDomainsFile(c.file);
    modMain::LoadDomainCache();
    const DomainContext& d = console.context->domain;
    EXPECT_EQ(d.DomainCachingOn, c.on) << c.name;
    EXPECT_EQ(d.DomainCacheTotal, c.total) << c.name;
  }
}

TEST(DomainCache, AnswersFromTheCacheInAnyCaseAndKeepsItWhenCachingIsTurnedOff) {
  Console console;
  console.writeDomainsFile(kTwoDomains);
  modMain::LoadDomainCache();
  const DomainContext& d = console.context->domain;
  EXPECT_EQ(d.CachedDomainNames, QStringList({"CORP", "LEGACY"}));
  EXPECT_EQ(modMain::GetDomainPDC("corp"), "\\\\CORPDC2");
  EXPECT_EQ(modMain::GetPDCDomainDNSName("\\\\corpdc2"), "corp.cached");
  // A controller name given without its backslashes finds the entry stored with them.
  EXPECT_EQ(modMain::GetPDCDomainDNSName("CORPDC2"), "corp.cached");
  EXPECT_EQ(modMain::GetPDCDomainDN("\\\\CORPDC2"), "DC=corp,DC=cached");
  // The path is the controller without its backslashes, followed by the cached DN.
  EXPECT_EQ(modMain::GetDomainLDAPPath("\\\\CORPDC2"), "LDAP://CORPDC2/DC=corp,DC=cached");
  // An empty cached DN: the look-up goes live, the current domain takes the empty one.
  EXPECT_EQ(modMain::GetPDCDomainDN("\\\\NTPDC"), "");
  modMain::SetCurrentDomainDN("\\\\NTPDC");
  EXPECT_EQ(d.CurrentDomainDN, "");

  console.writeDomainsFile("[General]\nDomainTotal=1\nUseCaching=0\n");
  // Loading a file with caching off doesn't empty the cache. The entry remains under its key,
  // "DOMAIN_" and the name, but the look-ups pass it by, so CORP now answers with the live
  // CORPDC1.
  modMain::LoadDomainCache();
  EXPECT_FALSE(d.DomainCachingOn);
  EXPECT_EQ(d.DomainPDCCache.Item("DOMAIN_CORP").value_or(""), "\\\\CORPDC2");
  EXPECT_EQ(modMain::GetDomainPDC("CORP"), "\\\\CORPDC1");   // live now
}

// The look-up by domain returns the controller just as it was stored. The look-ups by controller
// miss the entry and ask the network, which is why they answer "research.example.test" and not
// "cached.dns".
TEST(DomainCache, AControllerStoredWithoutBackslashesIsFoundOnlyByTheDomainLookup) {
  Console console;
  console.writeDomainsFile("[General]\nDomainTotal=1\nUseCaching=1\n[Domain1]\nNetBIOSName=RESEARCH\nPDCName=RDC1\n"
                           "DNSName=cached.dns\nDistinguishedName=DC=cached\nMode=2\n");
  modMain::LoadDomainCache();
  EXPECT_EQ(modMain::GetDomainPDC("RESEARCH"), "RDC1");
  EXPECT_EQ(modMain::GetPDCDomainDNSName("RDC1"), "research.example.test");
  EXPECT_EQ(modMain::GetPDCDomainDN("RDC1"), "DC=research,DC=example,DC=test");
}

TEST(DomainLookups, AskDirbridgeOnAWindows2000Console) {
  // No cache is loaded here, so each answer has to come from the network.
  Console console;
  EXPECT_EQ(modMain::GetDomainPDC("RESEARCH"), "\\\\RDC1");
  // The DNS name leads to the same controller as the NetBIOS name.
  EXPECT_EQ(modMain::GetDomainPDC("research.example.test"), "\\\\RDC1");
  // A domain without a controller to be found gives an empty string and no error, so callers test
  // for empty.
  EXPECT_EQ(modMain::GetDomainPDC("HOME"), "");
  EXPECT_EQ(modMain::GetDomainPDC("OFFLINE"), "");
  EXPECT_EQ(modMain::GetPDCDomainDNSName("\\\\CORPDC2"), "corp.example.test");
  EXPECT_EQ(modMain::GetPDCDomainDN("\\\\CORPDC2"), "DC=corp,DC=example,DC=test");
  // An NT 4 controller has no directory and so no DN; an unreachable one gives the same empty
  // answer. The result alone doesn't tell the two apart.
  EXPECT_EQ(modMain::GetPDCDomainDN("\\\\NTPDC"), "");
  EXPECT_EQ(modMain::GetPDCDomainDN("\\\\OFFDC"), "");
  // The argument is a computer's name: its domain is found first, and then that domain's
  // controller.
  EXPECT_EQ(modMain::GetComputerDC("NTBDC"), "\\\\NTPDC");
  EXPECT_EQ(modMain::GetComputerDomainName("NTBDC"), "LEGACY");
  EXPECT_EQ(modMain::GetComputerDomainName("HOMEPC"), "");
}

TEST(DomainLookups, AskLanbridgeAndTheRegistryOnAnOlderConsole) {
  // Passing false leaves the console without a Dirbridge object, which sends the look-ups to
  // Lanbridge and the controllers' registries.
  Console console(QStringLiteral("directory-domains.json"), false);
  EXPECT_EQ(modMain::GetDomainPDC("LEGACY"), "\\\\NTPDC");
  EXPECT_EQ(modMain::GetDomainPDC("HOME"), "");
  EXPECT_EQ(modMain::GetPDCDomainDNSName("\\\\RDC1"), "research.example.test");
  EXPECT_EQ(modMain::GetPDCDomainDN("\\\\RDC1"), "DC=research,DC=example,DC=test");
  // The DN and the DNS name are separate look-ups, so CORPDC1 can answer one and fail the other.
  EXPECT_EQ(modMain::GetPDCDomainDN("\\\\CORPDC1"), "DC=corp,DC=example,DC=test");
  EXPECT_EQ(modMain::GetPDCDomainDNSName("\\\\CORPDC1"), "");   // no such registry value
  EXPECT_EQ(modMain::GetPDCDomainDN("\\\\CORPDC2"), "");        // no remote registry there
  EXPECT_EQ(modMain::GetComputerDC("NTBDC"), "");        // no Dirbridge at all
}

TEST(DomainLookups, CurrentDomainNamesAndPaths) {
  Console console;
  EXPECT_EQ(modMain::GetCurrentDomainName(), "");
  // The chooser's entry is a name with the DNS name in parentheses; only the part before them is
  // the domain name. "(odd)" has nothing before them and gives an empty name.
  console.choose("CORP (corp.example.test)");
  EXPECT_EQ(modMain::GetCurrentDomainName(), "CORP");
  EXPECT_EQ(modMain::GetCurrentDomainPDC(), "\\\\CORPDC1");
  console.choose("LEGACY");
  EXPECT_EQ(modMain::GetCurrentDomainName(), "LEGACY");
  console.choose("(odd)");
  EXPECT_EQ(modMain::GetCurrentDomainName(), "");

  platform::world::clearCalls();
  // With a single computer's domain set, the entry names a computer and not a domain. "CORP/WS7"
  // gives the part after the slash and "WS8" the whole entry, each with backslashes in front.
  console.context->domain.SingleComputerDomain = "CORP";
  console.choose("CORP/WS7");
  EXPECT_EQ(modMain::GetCurrentDomainPDC(), "\\\\WS7");
  console.choose("WS8");
  EXPECT_EQ(modMain::GetCurrentDomainPDC(), "\\\\WS8");
  // The log was cleared just before, so this shows that both answers came from the entry alone,
  // with no call to the network.
  EXPECT_TRUE(platform::world::calls().empty());

  // Only the first piece, the domain, is dropped: "CORP/PC1/bob" becomes "PC1/bob". Without a
  // further slash there is nothing to drop, and "CORP" stays whole.
  struct PathCase { const char* path; const char* relative; } paths[] = {
      {"WinNT://CORP/alice", "alice"}, {"WinNT://CORP/PC1/bob", "PC1/bob"}, {"WinNT://CORP", "CORP"}, {"WinNT://", ""}};
  for (const PathCase& p : paths) EXPECT_EQ(modMain::GetWinNTRelativePath(p.path), p.relative) << p.path;
  // Names are put in capitals and get two backslashes unless they already start with two. A single
  // one doesn't count, so "\\dc1" ends up with three, and an empty name becomes the two
  // backslashes alone.
  struct ServerCase { const char* in; const char* out; } servers[] = {
      {"dc1", "\\\\DC1"}, {"\\\\dc1", "\\\\DC1"}, {"\\dc1", "\\\\\\DC1"}, {"", "\\\\"}};
  for (const ServerCase& s : servers) EXPECT_EQ(modMain::NormalizeServerName(s.in), s.out) << s.in;
}

TEST(DomainLookups, DirectoryAndSingleUnitModes) {
  Console console;
  DomainContext& d = console.context->domain;
  // Directory mode needs a domain type of 2 or more and no single computer mode. Single unit mode
  // ignores the latter, but needs such a type, a ComputerEnum of "2" and an OUPath inside the
  // current domain. The first row has its DN in capitals and still matches, so case doesn't count
  // there.
  struct Case { qint32 type; bool single; const char* computerEnum; const char* ouPath; bool ad, ou; } cases[] = {
      {3, false, "2", "LDAP://DC1/OU=Sales,DC=CORP,DC=EXAMPLE,DC=TEST", true, true},
      {2, false, "2", "LDAP://DC1/OU=Sales,DC=corp,DC=example,DC=test", true, true},
      {2, true, "2", "LDAP://DC1/OU=Sales,DC=corp,DC=example,DC=test", false, true},
      {1, false, "2", "LDAP://DC1/OU=Sales,DC=corp,DC=example,DC=test", false, false},
      {3, false, "1", "LDAP://DC1/OU=Sales,DC=corp,DC=example,DC=test", true, false},
      {3, false, "2", "LDAP://DC1/OU=Sales,DC=other,DC=test", true, false},
  };
  d.CurrentDomainDN = "DC=corp,DC=example,DC=test";
  for (const Case& c : cases) {
    d.ConsoleDomainType = c.type;
    d.SingleComputerMode = c.single;
    console.context->settings.ComputerEnum = c.computerEnum;
    console.context->settings.OUPath = c.ouPath;
    EXPECT_EQ(modMain::IsADDomainMode(), c.ad) << c.type << c.single << c.ouPath;
    EXPECT_EQ(modMain::IsSingleOUMode(), c.ou) << c.type << c.single << c.ouPath;
  }
}
