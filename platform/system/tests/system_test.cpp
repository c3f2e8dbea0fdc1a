// This machine's version, names, folders and volumes from the world.
#include "platform/system/system.h"

#include "platform/world/world.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace platform::system;

namespace {

// Places the Windows folder on D: while the only volume is C:, so the folder answers must come
// from systemRoot and not from a volume or a fixed path.
TEST(SystemCalls, AnswerForTheLocalComputer) {
  const auto world = test::worldFromJson(R"({
    "local": { "computer": "ADMIN01" },
    "computers": [ { "name": "ADMIN01", "os": "6.1", "build": 7601, "servicePack": "Service Pack 1",
                     "systemRoot": "D:\\WINNT",
                     "volumes": [ { "root": "C:\\", "label": "SYSTEM", "fileSystem": "NTFS", "serial": 1234,
                                    "totalBytes": 10737418240, "freeBytes": 1073741824 } ] } ]
  })");
  OSVERSIONINFO info;
  // The size is still 0, which matches neither 148 nor 156, and the next check shows that the
  // record was left alone.
  EXPECT_FALSE(GetVersionEx(info));   // size not set
  EXPECT_EQ(info.dwMajorVersion, 0u);
  info.dwOSVersionInfoSize = kOsVersionInfoSize;
  ASSERT_TRUE(GetVersionEx(info));
  EXPECT_EQ(info.dwMajorVersion, 6u);
  EXPECT_EQ(info.dwMinorVersion, 1u);
  EXPECT_EQ(info.dwBuildNumber, 7601u);
  // The JSON gives no platform id, so this also covers the value a computer gets by default.
  EXPECT_EQ(info.dwPlatformId, 2u);
  EXPECT_EQ(info.szCSDVersion, QStringLiteral("Service Pack 1"));

  QString text;
  ASSERT_TRUE(GetComputerName(text));
  EXPECT_EQ(text, QStringLiteral("ADMIN01"));
  ASSERT_TRUE(GetWindowsDirectory(text));
  EXPECT_EQ(text, QStringLiteral("D:\\WINNT"));
  ASSERT_TRUE(GetSystemDirectory(text));
  EXPECT_EQ(text, QStringLiteral("D:\\WINNT\\system32"));

  quint64 caller = 0, total = 0, free = 0;
  // The bare drive has to gain its backslash to match the stored root. The total is above
  // 4294967295, so cutting it to 32 bits would fail here.
  ASSERT_TRUE(GetDiskFreeSpaceEx(QStringLiteral("C:"), caller, total, free));
  EXPECT_EQ(total, 10737418240u);
  EXPECT_EQ(free, 1073741824u);
  // No volume has this root, so the lookup itself must fail.
  EXPECT_FALSE(GetDiskFreeSpaceEx(QStringLiteral("Q:\\"), caller, total, free));
  QString label, fs;
  quint32 serial = 0;
  ASSERT_TRUE(GetVolumeInformation(QStringLiteral("C:\\"), label, serial, fs));
  EXPECT_EQ(label, QStringLiteral("SYSTEM"));
  EXPECT_EQ(fs, QStringLiteral("NTFS"));
  EXPECT_EQ(serial, 1234u);
}

// Gives each volume of FS1 its own total, so the number returned tells which drive a share was
// traced to: 100 for C: and 2000 for D:.
TEST(SystemCalls, FindTheVolumeBehindAnotherComputersShare) {
  const auto world = test::worldFromJson(R"({
    "local": { "computer": "ADMIN01" },
    "computers": [ { "name": "ADMIN01" },
                   { "name": "FS1", "shares": [ { "name": "Projects", "path": "D:\\Projects" } ],
                     "volumes": [ { "root": "C:\\", "label": "SYSTEM", "totalBytes": 100, "freeBytes": 10 },
                                  { "root": "D:\\", "label": "DATA", "fileSystem": "NTFS", "totalBytes": 2000, "freeBytes": 500 } ] },
                   { "name": "OFFLINE", "reachable": 0, "volumes": [ { "root": "C:\\", "totalBytes": 100 } ] } ]
  })");
  // The found cases cover drive shares in either letter case, with and without a trailing
  // backslash, a named share whose folder lies on D:, and ADMIN$, which leads to C:. The failing
  // ones are a drive without a volume, an unknown share, a path climbing out with "..", and a
  // computer that has a C: volume but is not reachable.
  struct Case {
    const char* root;
    bool found;
    quint64 total;
  } cases[] = {{"\\\\FS1\\C$", true, 100},         {"\\\\fs1\\d$\\", true, 2000}, {"\\\\FS1\\Projects\\", true, 2000},
               {"\\\\FS1\\ADMIN$\\", true, 100},   {"\\\\FS1\\E$", false, 0},      {"\\\\FS1\\Nothing", false, 0},
               {"\\\\FS1\\C$\\..\\x", false, 0}, {"\\\\OFFLINE\\C$", false, 0}};
  for (const Case& c : cases) {
    quint64 caller = 0, total = 0, free = 0;
    EXPECT_EQ(GetDiskFreeSpaceEx(QString::fromLatin1(c.root), caller, total, free), c.found) << c.root;
    // The total is compared only for found cases; the 0 in the others is a filler.
    if (c.found) { EXPECT_EQ(total, c.total) << c.root; }
  }
  QString label, fs;
  quint32 serial = 0;
  // Label lookups take the same route through the share, so D$ must give DATA and not the SYSTEM
  // of C:.
  ASSERT_TRUE(GetVolumeInformation(QStringLiteral("\\\\FS1\\D$\\"), label, serial, fs));
  EXPECT_EQ(label, QStringLiteral("DATA"));
}

TEST(SystemCalls, FailWithoutAWorld) {
  // Closing first keeps the result independent of a world opened earlier.
  platform::world::close();
  OSVERSIONINFO info;
  // A valid size gets past the first check, so the false below comes from the missing world.
  info.dwOSVersionInfoSize = kOsVersionInfoSize;
  EXPECT_FALSE(GetVersionEx(info));
  QString name;
  EXPECT_FALSE(GetComputerName(name));
}

}  // namespace
