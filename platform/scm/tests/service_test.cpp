/*
 * Checks reading a service's status and configuration, and changing the configuration. Changes are
 * judged by reading the configuration before and after through the same handle, so that a refused
 * change can be seen to have altered nothing and an accepted one to have altered just what it
 * named. The password has no place in the configuration record, so its test reads the services
 * table directly. Handles are opened with the few rights a step needs, which also shows that those
 * rights suffice.
 */
#include "platform/crypt/passwordhash_p.h"
#include "platform/scm/tests/scmfixture.h"
#include "platform/world/db.h"
#include "platform/world/internal.h"

using namespace platform;
using namespace platform::scm;

TEST_F(ScmWorld, StatusShowsAcceptedControlsOnlyWhileActive) {
  ServiceStatus st;
  ASSERT_EQ(QueryServiceStatus(service("Alpha", SERVICE_QUERY_STATUS), st), ERROR_SUCCESS);
  EXPECT_EQ(st.currentState, SERVICE_RUNNING);
  // 3 is SERVICE_ACCEPT_STOP (0x1) together with SERVICE_ACCEPT_PAUSE_CONTINUE (0x2).
  EXPECT_EQ(st.controlsAccepted, 3u);
  EXPECT_EQ(st.serviceType, SERVICE_WIN32_OWN_PROCESS);
  // The generic right has to be mapped to one that includes SERVICE_QUERY_STATUS for this to
  // succeed.
  ASSERT_EQ(QueryServiceStatus(service("Gamma", GENERIC_READ), st), ERROR_SUCCESS);
  EXPECT_EQ(st.currentState, SERVICE_STOPPED);
  EXPECT_EQ(st.controlsAccepted, 0u);
  // The right to read the configuration does not extend to the status.
  EXPECT_EQ(QueryServiceStatus(service("Alpha", SERVICE_QUERY_CONFIG), st), ERROR_ACCESS_DENIED);
}

TEST_F(ScmWorld, ConfigurationFollowsTheBufferProtocol) {
  const ScService s = service("LongCfg", SERVICE_QUERY_CONFIG);
  ServiceConfig cfg;
  quint32 needed = 0;
  ASSERT_EQ(QueryServiceConfig(s, 512, cfg, needed), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_GT(needed, 512u);
  // A buffer that is too small yields the size alone and leaves the record unfilled.
  EXPECT_TRUE(cfg.displayName.isEmpty());
  ASSERT_EQ(QueryServiceConfig(s, needed, cfg, needed), ERROR_SUCCESS);
  EXPECT_EQ(cfg.displayName, QStringLiteral("Long Configuration"));
  EXPECT_EQ(cfg.serviceStartName, QStringLiteral("LocalSystem"));
  // The end of the long command line is checked because a cut text would lose it first.
  EXPECT_TRUE(cfg.binaryPathName.endsWith(QLatin1String("-arguments")));

  ASSERT_EQ(QueryServiceConfig(service("Delta", SERVICE_QUERY_CONFIG), 4096, cfg, needed), ERROR_SUCCESS);
  // Services and load-order groups share one list, and the "+" that marks a group is kept on
  // reading.
  EXPECT_EQ(cfg.dependencies, (QStringList{QStringLiteral("Alpha"), QStringLiteral("+NetGroup")}));
}

TEST_F(ScmWorld, ChangesAreCheckedAndPartial) {
  const struct {
    const char* service;
    // Members a row does not name stay at SERVICE_NO_CHANGE or empty, so each row tests one
    // setting by itself.
    ServiceConfigChange change;
    Status want;
  } cases[] = {
      {"Alpha", {.startType = SERVICE_DISABLED}, ERROR_SUCCESS},
      {"Alpha", {.startType = 5}, ERROR_INVALID_PARAMETER},
      {"Alpha", {.startType = SERVICE_BOOT_START}, ERROR_INVALID_PARAMETER},
      {"Fsdrv", {.startType = SERVICE_SYSTEM_START}, ERROR_SUCCESS},
      {"Alpha", {.serviceType = 0x40}, ERROR_INVALID_PARAMETER},
      {"Alpha", {.errorControl = 4}, ERROR_INVALID_PARAMETER},
      {"Alpha", {.serviceStartName = QStringLiteral("CORP\\svcuser")}, ERROR_SUCCESS},
      {"Alpha", {.serviceStartName = QStringLiteral(".\\localsvc")}, ERROR_SUCCESS},
      {"Alpha", {.serviceStartName = QStringLiteral("NT AUTHORITY\\LOCAL SERVICE")}, ERROR_SUCCESS},
      {"Alpha", {.serviceStartName = QStringLiteral("CORP\\nobody")}, ERROR_INVALID_SERVICE_ACCOUNT},
      {"Alpha", {.serviceStartName = QStringLiteral("CORP\\Staff")}, ERROR_INVALID_SERVICE_ACCOUNT},
  };
  for (const auto& c : cases) {
    fresh();
    // Both rights are needed: one for the change, the other for the readings around it.
    const ScService s = service(c.service, SERVICE_CHANGE_CONFIG | SERVICE_QUERY_CONFIG);
    ServiceConfig before, after;
    quint32 needed = 0;
    ASSERT_EQ(QueryServiceConfig(s, 4096, before, needed), ERROR_SUCCESS);
    EXPECT_EQ(ChangeServiceConfig(s, c.change), c.want) << c.service;
    ASSERT_EQ(QueryServiceConfig(s, 4096, after, needed), ERROR_SUCCESS);
    const bool changed = c.want == ERROR_SUCCESS;
    // For Alpha, start type 4 is accepted and must be read back as 4, while 5 is refused and must
    // leave the earlier value. Rows that name no start type expect the earlier value too.
    EXPECT_EQ(after.startType, changed && c.change.startType != SERVICE_NO_CHANGE ? c.change.startType : before.startType);
    EXPECT_EQ(after.serviceStartName, changed ? c.change.serviceStartName.value_or(before.serviceStartName) : before.serviceStartName);
    EXPECT_EQ(after.displayName, before.displayName);
    EXPECT_EQ(after.binaryPathName, before.binaryPathName);
  }
  // Start type 3 is a valid value, so the refusal can only come from the missing right.
  EXPECT_EQ(ChangeServiceConfig(service("Alpha", SERVICE_QUERY_CONFIG), {.startType = 3}), ERROR_ACCESS_DENIED);
}

TEST_F(ScmWorld, TheServicePasswordIsStoredProtected) {
  const ScService s = service("Alpha", SERVICE_CHANGE_CONFIG);
  // Account and password go in one call, as the password belongs to the account named with it.
  ASSERT_EQ(ChangeServiceConfig(s, {.serviceStartName = QStringLiteral("CORP\\svcuser"), .password = QStringLiteral("S3cret!")}),
            ERROR_SUCCESS);
  world::Stmt q(world::db(), "SELECT password FROM services WHERE name = 'Alpha'");
  ASSERT_TRUE(q.step());
  const QString stored = q.text(0);
  EXPECT_FALSE(stored.contains(QLatin1String("S3cret!")));
  // The stored text cannot be compared with the password directly; it has to go through the
  // matching function.
  EXPECT_TRUE(crypt::passwordMatches(stored, QStringLiteral("S3cret!")));
  // Back to the system account: no password is kept.
  ASSERT_EQ(ChangeServiceConfig(s, {.serviceStartName = QStringLiteral("LocalSystem")}), ERROR_SUCCESS);
  // A second statement is needed to see the row as it is after the change; stored holds the
  // earlier value.
  world::Stmt again(world::db(), "SELECT password FROM services WHERE name = 'Alpha'");
  ASSERT_TRUE(again.step());
  EXPECT_TRUE(again.text(0).isEmpty());
}
