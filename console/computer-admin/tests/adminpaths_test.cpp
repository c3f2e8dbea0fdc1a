// Paths read from a managed computer become paths into its own
// administrative shares, and nothing else.
#include "console/computer-admin/adminpaths.h"

#include <gtest/gtest.h>

namespace {

// Covers the changes of form as well as the refusals: "d:" becomes "D$" in upper case, and "C:\"
// becomes the bare share without a trailing backslash. Qt treats null and empty strings as equal,
// so a refusal may return either.
TEST(AdminPaths, DrivePathsStayInsideTheTargetsShares) {
  struct Case {
    const char* local;
    const char* want;   // "" refused
  } cases[] = {
      {"C:\\WINDOWS\\system32\\svc.exe", "\\\\SRV\\C$\\WINDOWS\\system32\\svc.exe"},
      {"d:\\Apps\\x.exe", "\\\\SRV\\D$\\Apps\\x.exe"},
      {"C:\\", "\\\\SRV\\C$"},
      {"C:\\WINDOWS\\..\\..\\boot.ini", ""},
      {"C:\\WINDOWS\\.\\x.exe", ""},
      {"C:\\temp\\CON", ""},
      {"C:\\temp\\lpt1.txt", ""},
      {"C:\\a:b", ""},
      {"C:x.exe", ""},
      {"\\\\OTHER\\C$\\x.exe", ""},
      {"x.exe", ""},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(adminpaths::driveShareOf(QStringLiteral("\\\\SRV"), QString::fromLatin1(c.local)), QString::fromLatin1(c.want))
        << c.local;
}

// Host and share match regardless of case, as "\\srv\c$" shows. A dollar sign alone is not enough:
// "AB$" is refused, and so is a path with an empty level.
TEST(AdminPaths, UncPathsMustBeTheTargetsAdministrativeShares) {
  struct Case {
    const char* path;
    bool inside;
  } cases[] = {
      {"\\\\SRV\\ADMIN$\\system32\\x.dll", true},
      {"\\\\srv\\c$\\Program Files\\x.exe", true},
      {"\\\\SRV\\Public\\x.exe", false},
      {"\\\\OTHER\\C$\\x.exe", false},
      {"\\\\SRV\\C$\\..\\..\\OTHER\\C$\\x", false},
      {"\\\\SRV\\C$\\a\\\\b", false},
      {"\\\\SRV\\AB$\\x", false},
      {"C:\\x.exe", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(adminpaths::isInsideAdminShare(QStringLiteral("SRV"), QString::fromLatin1(c.path)), c.inside) << c.path;
  // A path without a drive is placed under ADMIN$, and one that climbs with ".." gives an empty
  // string.
  EXPECT_EQ(adminpaths::adminShareOf(QStringLiteral("SRV"), QStringLiteral("System32\\DRIVERS\\x.sys")),
            QStringLiteral("\\\\SRV\\ADMIN$\\System32\\DRIVERS\\x.sys"));
  EXPECT_EQ(adminpaths::adminShareOf(QStringLiteral("SRV"), QStringLiteral("..\\x.sys")), QString());
}

}  // namespace
