/*
 * Checks making, refusing and cancelling network connections, and reading the performance of a
 * connected resource. Each test runs against its own world loaded from lanbridge-frame.json. Tests
 * connect through the fixture's helper, which records each name that succeeded in a shared list;
 * the teardown cancels whatever is still on that list, so a test that cancels a connection itself
 * clears the list afterwards.
 */
#include "platform/net/connection.h"

#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::net;

namespace {

class Connections : public ::testing::Test {
protected:
  std::unique_ptr<test::World> world = test::worldFrom(QStringLiteral("lanbridge-frame.json"));
  QStringList made;

  // Takes the user before the password, but WNetAddConnection2 wants the password first, hence the
  // swapped arguments. Refused connections are not recorded, so nothing tries to cancel them
  // later.
  Status connect(const char* remote, const char* user = "", const char* password = "") {
    const QString name = QString::fromLatin1(remote);
    const Status s = WNetAddConnection2({name}, QString::fromLatin1(password), QString::fromLatin1(user), 0);
    if (s == NO_ERROR) made << name;
    return s;
  }
  // Runs before the fixture's members are destroyed, so the world still exists while the
  // connections are cancelled.
  void TearDown() override {
    for (const QString& name : made) WNetCancelConnection2(name, 0, true);
  }
};

}  // namespace

TEST_F(Connections, ChecksCredentialsAgainstTheAccounts) {
  struct Case {
    const char* remote;
    const char* user;
    const char* password;
    Status want;
  } cases[] = {
      {"\\\\FS1\\Public", "CORP\\alice", "Secret1", NO_ERROR},
      {"\\\\DC1", "alice", "Secret1", NO_ERROR},            // the controller's own database
      {"\\\\FS1\\IPC$", "alice", "Secret1", NO_ERROR},      // a member asks its domain too
      {"\\\\FS1\\IPC$", "FS1\\backup", "B4ckup", NO_ERROR}, // the computer's local account
      {"\\\\DC2\\IPC$", "FS1\\backup", "B4ckup", ERROR_LOGON_FAILURE},  // ... is no account elsewhere
      {"\\\\DC2\\IPC$", "DC2\\alice", "Secret1", NO_ERROR}, // a controller's name is its domain
      {"\\\\DC1", "alice", "secret1", ERROR_LOGON_FAILURE},
      {"\\\\DC1", "nobody", "Secret1", ERROR_LOGON_FAILURE},
      {"\\\\DC1", "NOWHERE\\alice", "Secret1", ERROR_LOGON_FAILURE},
      {"\\\\DC1", "gone", "Secret1", ERROR_ACCOUNT_DISABLED},
      {"\\\\DC1", "locked", "Secret1", ERROR_ACCOUNT_LOCKED_OUT},
      {"\\\\DC1", "", "wrong", ERROR_LOGON_FAILURE},        // the logged-on user, another password
      {"\\\\DC1\\Nope", "alice", "Secret1", ERROR_BAD_NET_NAME},
      {"DC1", "alice", "Secret1", ERROR_BAD_NET_NAME},
      {"\\\\", "alice", "Secret1", ERROR_BAD_NET_NAME},
      {"\\\\OFFLINE", "alice", "Secret1", ERROR_BAD_NETPATH},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(connect(c.remote, c.user, c.password), c.want) << c.remote << " " << c.user;
    // The rows reuse servers with different users, and a server refuses a second user while the
    // first is connected. Cancelling after each row keeps one row's success from turning the next
    // into a credential conflict.
    for (const QString& name : made) WNetCancelConnection2(name, 0, true);
    made.clear();
  }
}

TEST_F(Connections, AServerHasOneUserAtATime) {
  ASSERT_EQ(connect("\\\\FS1\\Public", "alice", "Secret1"), NO_ERROR);
  // The conflict is per server, not per share: alice holds Public, so another user is refused on
  // Apps.
  EXPECT_EQ(connect("\\\\FS1\\Apps", "admin", "Adm1n!"), ERROR_SESSION_CREDENTIAL_CONFLICT);
  EXPECT_EQ(connect("\\\\FS1\\IPC$"), NO_ERROR);   // no credentials: the connection's own
}

TEST_F(Connections, PerformanceOfAConnectedResource) {
  NetConnectInfo info;
  EXPECT_EQ(MultinetGetConnectionPerformance({QStringLiteral("\\\\FS1\\IPC$")}, info), ERROR_NOT_CONNECTED);
  // Connected as ipc$, then queried as fs1 with IPC$: the match ignores case.
  ASSERT_EQ(connect("\\\\FS1\\ipc$"), NO_ERROR);
  ASSERT_EQ(MultinetGetConnectionPerformance({QStringLiteral("\\\\fs1\\IPC$")}, info), NO_ERROR);
  EXPECT_EQ(info.speed, 1000u);
  EXPECT_EQ(info.delay, 12u);
  EXPECT_EQ(info.flags, WNCON_FORNETCARD | WNCON_SLOWLINK);
  EXPECT_EQ(info.structureSize, 20u);
  EXPECT_EQ(WNetCancelConnection2(QStringLiteral("\\\\FS1\\IPC$"), 0, true), NO_ERROR);
  // The connection was cancelled by hand above, so it is taken off the teardown's list.
  made.clear();
  EXPECT_EQ(WNetCancelConnection2(QStringLiteral("\\\\FS1\\IPC$"), 0, true), ERROR_NOT_CONNECTED);
}
