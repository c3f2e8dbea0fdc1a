// The report front-end's mapping of list items to the engine's objects, the
// domain properties of a request, and the computer-data bits of its boxes.
#include "console/logs-reports-ui/reportrequest.h"

#include "console/main-window/imagelists.h"

#include <gtest/gtest.h>

namespace {

using namespace reportrequest;

// Builds the state the mapping reads. Directory mode is derived, not passed: it holds for domain
// types 2 and 3, and single computer mode switches it off whatever the type. The domain name is
// CORP in each state, so a result without it comes from the mapping's rules and not from a missing
// name.
ConsoleState domainState(qint32 type, bool single = false, const char* category = "Users") {
  ConsoleState s;
  s.category = QLatin1String(category);
  s.singleComputerMode = single;
  s.consoleDomainType = type;
  s.adDomainMode = !single && (type == 2 || type == 3);
  s.domainName = QStringLiteral("CORP");
  return s;
}

TEST(ReportRequestMapping, ObjectTypesByIcon) {
  // The icon alone does not decide the type: a local group or a user maps to the machine's own
  // kind in single computer mode and to the domain's kind otherwise. An empty type means that the
  // item cannot be reported on.
  struct Case {
    int icon;
    bool single;
    std::optional<qint32> type;
  } cases[] = {
      {ObjectKind::contact, false, rotContact},       {ObjectKind::fileshare, false, rotFileShare},
      {ObjectKind::local, false, rotDomainLocalGroup}, {ObjectKind::local, true, rotMachineLocalGroup},
      {ObjectKind::global, false, rotDomainGlobalGroup}, {ObjectKind::universal, false, rotDomainUniversalGroup},
      {ObjectKind::printer, false, rotPrinter},       {ObjectKind::user, false, rotDomainUser},
      {ObjectKind::user, true, rotMachineUser},       {ObjectKind::computer, false, rotComputer},
      {ObjectKind::compaccount, false, rotComputer},  {ObjectKind::orgunit, false, std::nullopt},
      {ObjectKind::container, false, std::nullopt},   {0, false, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto entry = mapListItem(QStringLiteral("X"), QStringLiteral("LDAP://DC1/CN=X"), c.icon, domainState(3, c.single));
    // Both sides must agree on whether there is an entry before either value is read.
    ASSERT_EQ(entry.has_value(), c.type.has_value()) << c.icon;
    if (!entry) continue;
    EXPECT_EQ(entry->type, *c.type) << c.icon;
    // Computers are left out because their path follows the category and domain type instead of
    // simply being the item's key.
    if (entry->type != rotComputer) {
      EXPECT_EQ(entry->path, "LDAP://DC1/CN=X");
    }
  }
}

TEST(ReportRequestMapping, ComputerPaths) {
  // Type 3 appears with three categories and gives three different paths, so the category counts
  // as much as the type. The custom list drops the domain part even though the state names CORP.
  struct Case {
    qint32 type;
    const char* category;
    const char* want;
  } cases[] = {
      {3, "Computer Accounts", "LDAP://DC1/CN=PC1,OU=X"},           // directory mode: the item's key
      {1, "Computer Accounts", "WinNT://CORP/PC1,computer"},        // an NT 4 domain carries its name
      {3, "All Computers", "WinNT://CORP/PC1,computer"},
      {0, "All Computers", "WinNT://PC1,computer"},                 // a workgroup: no domain part
      {3, "Custom Computer List", "WinNT://PC1,computer"},
  };
  for (const Case& c : cases) {
    const auto entry = mapListItem(QStringLiteral("PC1"), QStringLiteral("LDAP://DC1/CN=PC1,OU=X"), ObjectKind::computer,
                                   domainState(c.type, false, c.category));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->path, QLatin1String(c.want)) << c.type << " " << c.category;
  }
}

// Stands in for the directory lookup. It cuts off the two leading backslashes, so "\\DC1" becomes
// "DC=of,DC1" and the result shows which server was asked.
QString dnOf(const QString& pdc) { return QStringLiteral("DC=of,") + pdc.mid(2); }
// The level functions ignore the server and return a fixed level: 16 has a mode name in the
// mapping, 3 has none.
qint32 level16(const QString&) { return 16; }
qint32 level3(const QString&) { return 3; }

TEST(ReportRequestMapping, DomainProperties) {
  // The custom list wins over domain type 3: the mode is 2 and not 4. Its names are set but empty,
  // which differs from the distinguished name, which is not set at all.
  const DomainProperties custom = domainPropertiesOf(domainState(3, false, "Custom Computer List"), "\\\\DC1", dnOf, level16);
  EXPECT_EQ(custom.DomainMode, 2);
  EXPECT_EQ(custom.FunctionalityModeName, "Custom Computer Output - Domain Mode Unknown");
  EXPECT_EQ(custom.DomainName, "");
  EXPECT_EQ(custom.MachineName, "");
  EXPECT_FALSE(custom.DomainDistinguishedName);

  // Single computer mode also overrides the type, but here the domain name is left unset rather
  // than empty.
  const DomainProperties single = domainPropertiesOf(domainState(3, true), "\\\\PC1", dnOf, level16);
  EXPECT_EQ(single.DomainMode, 0);
  EXPECT_EQ(single.MachineName, "\\\\PC1");
  EXPECT_FALSE(single.DomainName);

  const DomainProperties native = domainPropertiesOf(domainState(3), "\\\\DC1", dnOf, level16);
  EXPECT_EQ(native.DomainMode, 4);
  EXPECT_EQ(native.FunctionalityModeName, "Windows 2003 Full Mode");
  EXPECT_EQ(native.DomainDistinguishedName, "DC=of,DC1");
  EXPECT_EQ(native.DomainName, "CORP");
  EXPECT_EQ(native.MachineName, "\\\\DC1");

  // An unknown level costs only the mode's name; the mode itself still follows from the type, 2
  // giving 3.
  const DomainProperties mixedUnknownLevel = domainPropertiesOf(domainState(2), "\\\\DC1", dnOf, level3);
  EXPECT_EQ(mixedUnknownLevel.DomainMode, 3);
  EXPECT_FALSE(mixedUnknownLevel.FunctionalityModeName);

  // Types 0 and 1 are not directory domains, so the distinguished name stays unset although the
  // lookup passed in could supply one.
  for (const auto& [type, mode] : {std::pair{0, 1}, std::pair{1, 2}}) {
    const DomainProperties p = domainPropertiesOf(domainState(type), "\\\\DC1", dnOf, level16);
    EXPECT_EQ(p.DomainMode, mode);
    EXPECT_FALSE(p.DomainDistinguishedName);
    EXPECT_EQ(p.DomainName, "CORP");
  }
  // A type outside 0 to 3 leaves the mode unset instead of falling back to a default.
  EXPECT_FALSE(domainPropertiesOf(domainState(7), "\\\\DC1", dnOf, level16).DomainMode);
}

TEST(ReportRequestMapping, CategoryBits) {
  qint32 all = 0;
  // Joined together, the boxes must cover bits 0 to 10 without a gap, which is 0x7FF.
  for (const qint32 bit : kCategoryBits) all |= bit;
  EXPECT_EQ(all, 0x7FF);
  // The boxes do not follow the order of the bits: box 7 holds bit 4, while boxes 0 and 10 match
  // their own positions. Reordering the table would make a box ask for other data.
  EXPECT_EQ(kCategoryBits[7], 0x10);   // the printers box
  EXPECT_EQ(kCategoryBits[0], 0x1);
  EXPECT_EQ(kCategoryBits[10], 0x400);
}

}  // namespace
