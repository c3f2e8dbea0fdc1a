/*
 * Checks shares on a server, from reading and changing to deleting them, and how ending sessions
 * affects open files. Changes are confirmed by reading the share again through the fixture's
 * helper, which expects the read to succeed. The file tests have no listing to look at: they close
 * a file by its identifier, and the status tells whether it was still open.
 */
#include "platform/net/sessions.h"
#include "platform/net/shares.h"

#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::net;

namespace {

class Shares : public ::testing::Test {
protected:
  std::unique_ptr<test::World> world = test::worldFrom(QStringLiteral("lanbridge-frame.json"));

  // A failed read is reported with the share's name, but the test goes on with a default
  // structure.
  static ShareInfo2 read(const char* share) {
    ShareInfo2 info;
    EXPECT_EQ(NetShareGetInfo(QStringLiteral("FS1"), QString::fromLatin1(share), info), NERR_Success) << share;
    return info;
  }
};

}  // namespace

TEST_F(Shares, GetInfoAndCheck) {
  // Asked for in lower case, but the name comes back as the share spells it.
  const ShareInfo2 pub = read("public");
  EXPECT_EQ(pub.name, QStringLiteral("Public"));
  EXPECT_EQ(pub.path, QStringLiteral("D:\\Public"));
  EXPECT_EQ(pub.remark, QStringLiteral("Everyone's files"));
  EXPECT_EQ(pub.maxUses, 10u);
  EXPECT_EQ(read("Apps").maxUses, SHI_USES_UNLIMITED);

  ShareInfo2 info;
  EXPECT_EQ(NetShareGetInfo(QStringLiteral("FS1"), QStringLiteral("Nope"), info), NERR_NetNameNotFound);
  EXPECT_EQ(NetShareGetInfo(QStringLiteral("OFFLINE"), QStringLiteral("Public"), info), ERROR_BAD_NETPATH);

  // The check matches a shared path regardless of case and of a trailing backslash. A path that is
  // not shared and an empty one give the same status.
  struct Case {
    const char* device;
    Status want;
  } cases[] = {{"C$", NERR_Success}, {"d:\\public\\", NERR_Success}, {"D:\\Other", NERR_DeviceNotShared},
               {"", NERR_DeviceNotShared}};
  for (const Case& c : cases) {
    quint32 type = 0;
    EXPECT_EQ(NetShareCheck(QStringLiteral("\\\\FS1"), QString::fromLatin1(c.device), type), c.want) << c.device;
  }
}

TEST_F(Shares, SetInfoChangesOnlyWhatItWrites) {
  // Starts from the stored values, since the call below writes the path, the remark and the limit
  // together.
  ShareInfo2 info = read("Public");
  info.path = QStringLiteral("C:\\Data");
  info.type = 1;   // the type is not written
  ASSERT_EQ(NetShareSetInfo(QStringLiteral("FS1"), QStringLiteral("Public"), info), NERR_Success);
  ASSERT_EQ(NetShareSetRemark(QStringLiteral("FS1"), QStringLiteral("Apps"), QStringLiteral("New")), NERR_Success);
  ASSERT_EQ(NetShareSetMaxUses(QStringLiteral("FS1"), QStringLiteral("Apps"), 3), NERR_Success);
  const ShareInfo2 pub = read("Public"), apps = read("Apps");
  EXPECT_EQ(pub.path, QStringLiteral("C:\\Data"));
  EXPECT_EQ(pub.type, 0u);
  // Public's limit was passed back unchanged, and Apps's path further down was not touched by the
  // two calls that set a single field.
  EXPECT_EQ(pub.maxUses, 10u);
  EXPECT_EQ(apps.remark, QStringLiteral("New"));
  EXPECT_EQ(apps.maxUses, 3u);
  EXPECT_EQ(apps.path, QStringLiteral("D:\\Apps"));
}

TEST_F(Shares, RefusesBadPathsAndLimits) {
  // Paths need a drive letter that is a volume of the server. The limit is checked too: a value
  // above kMaxShareUses is refused unless it is SHI_USES_UNLIMITED. The last row is the one that
  // succeeds.
  struct Case {
    const char* path;
    quint32 maxUses;
    Status want;
  } cases[] = {
      {"E:\\Data", SHI_USES_UNLIMITED, NERR_UnknownDevDir},   // not a volume of FS1
      {"Data", SHI_USES_UNLIMITED, NERR_UnknownDevDir},
      {"/srv/data", SHI_USES_UNLIMITED, NERR_UnknownDevDir},
      {"", SHI_USES_UNLIMITED, NERR_UnknownDevDir},
      {"D:\\Data", 0xFFFFFFFB, ERROR_INVALID_PARAMETER},
      {"D:\\Data", kMaxShareUses, NERR_Success},
  };
  for (const Case& c : cases) {
    // Read anew for each row, so that just the path and the limit differ from what is stored.
    ShareInfo2 info = read("Apps");
    info.path = QString::fromLatin1(c.path);
    info.maxUses = c.maxUses;
    EXPECT_EQ(NetShareSetInfo(QStringLiteral("FS1"), QStringLiteral("Apps"), info), c.want) << c.path;
  }
  EXPECT_EQ(NetShareSetMaxUses(QStringLiteral("FS1"), QStringLiteral("Apps"), 0x80000000), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(NetShareSetRemark(QStringLiteral("FS1"), QStringLiteral("Nope"), QStringLiteral("x")), NERR_NetNameNotFound);
  // The path comes from the one accepted row; the refused calls after it changed nothing.
  EXPECT_EQ(read("Apps").path, QStringLiteral("D:\\Data"));
}

TEST_F(Shares, Delete) {
  EXPECT_EQ(NetShareDel(QStringLiteral("FS1"), QStringLiteral("Apps")), NERR_Success);
  EXPECT_EQ(NetShareDel(QStringLiteral("FS1"), QStringLiteral("Apps")), NERR_NetNameNotFound);
  EXPECT_EQ(NetShareDel(QStringLiteral("LOCKDOWN"), QStringLiteral("Apps")), ERROR_ACCESS_DENIED);
  ShareInfo2 info;
  EXPECT_EQ(NetShareGetInfo(QStringLiteral("FS1"), QStringLiteral("Apps"), info), NERR_NetNameNotFound);
}

TEST_F(Shares, SessionsEndAndTakeTheirFilesWithTheLast) {
  // At least a client or a user has to be named. The third row repeats the second without the
  // backslashes and finds that session already gone.
  struct Case {
    const char* client;
    const char* user;
    Status want;
  } cases[] = {
      {"", "", ERROR_INVALID_PARAMETER},
      {"\\\\WS1", "alice", NERR_Success},   // alice still has WS2: her file stays open
      {"WS1", "alice", NERR_ClientNameNotFound},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NetSessionDel(QStringLiteral("FS1"), QString::fromLatin1(c.client), QString::fromLatin1(c.user)), c.want)
        << c.client << " " << c.user;
  EXPECT_EQ(NetFileClose(QStringLiteral("FS1"), 9), NERR_Success);
  // An identifier is good for one close.
  EXPECT_EQ(NetFileClose(QStringLiteral("FS1"), 9), NERR_FileIdNotFound);
  // Without a client, the call ends the user's sessions from any computer, here the remaining one
  // on WS2. The user name is matched without regard to case.
  ASSERT_EQ(NetSessionDel(QStringLiteral("FS1"), QString(), QStringLiteral("ALICE")), NERR_Success);
  // The last session took file 7 with it, so there is nothing left to close.
  EXPECT_EQ(NetFileClose(QStringLiteral("FS1"), 7), NERR_FileIdNotFound);
}

// Kept apart from the test above because the check itself closes file 7, and it could then no
// longer be seen to go with the last session.
TEST_F(Shares, SessionStillOpenKeepsItsFile) {
  ASSERT_EQ(NetSessionDel(QStringLiteral("FS1"), QStringLiteral("WS1"), QStringLiteral("alice")), NERR_Success);
  EXPECT_EQ(NetFileClose(QStringLiteral("FS1"), 7), NERR_Success);
}
