// This machine's version, names, folders and volumes from the world.
#include "platform/system/system.h"

#include "platform/world/world.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace platform::system;

namespace {

TEST(SystemCalls, AnswerForTheLocalComputer) {
  const auto world = test::worldFromJson(R"({
    "local": { "computer": "ADMIN01" },
    "computers": [ { "name": "ADMIN01", "os": "6.1", "build": 7601, "servicePack": "Service Pack 1",
                     "systemRoot": "D:\\WINNT",
                     "volumes": [ { "root": "C:\\", "label": "SYSTEM", "fileSystem": "NTFS", "serial": 1234,
                                    "totalBytes": 10737418240, "freeBytes": 1073741824 } ] } ]
  })");
  OSVERSIONINFO info;
  EXPECT_FALSE(GetVersionEx(info));   // size not set
  EXPECT_EQ(info.dwMajorVersion, 0u);
  info.dwOSVersionInfoSize = kOsVersionInfoSize;
  ASSERT_TRUE(GetVersionEx(info));
  EXPECT_EQ(info.dwMajorVersion, 6u);
  EXPECT_EQ(info.dwMinorVersion, 1u);
  EXPECT_EQ(info.dwBuildNumber, 7601u);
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
  ASSERT_TRUE(GetDiskFreeSpaceEx(QStringLiteral("C:"), caller, total, free));
  EXPECT_EQ(total, 10737418240u);
  EXPECT_EQ(free, 1073741824u);
  EXPECT_FALSE(GetDiskFreeSpaceEx(QStringLiteral("Q:\\"), caller, total, free));
  QString label, fs;
  quint32 serial = 0;
  ASSERT_TRUE(GetVolumeInformation(QStringLiteral("C:\\"), label, serial, fs));
  EXPECT_EQ(label, QStringLiteral("SYSTEM"));
  EXPECT_EQ(fs, QStringLiteral("NTFS"));
  EXPECT_EQ(serial, 1234u);
}

TEST(SystemCalls, FailWithoutAWorld) {
  platform::world::close();
  OSVERSIONINFO info;
  info.dwOSVersionInfoSize = kOsVersionInfoSize;
  EXPECT_FALSE(GetVersionEx(info));
  QString name;
  EXPECT_FALSE(GetComputerName(name));
}

}  // namespace
