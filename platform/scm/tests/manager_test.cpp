/*
 * Checks how the manager and its services are opened and how services are enumerated through a
 * caller-sized buffer. An enumeration is first asked for its size with 0 bytes, then repeated with
 * enough room, or walked in pieces by passing the same resume value back in. The handles carry
 * chosen rights, so the tests also show which right the enumeration needs. Nothing here changes a
 * service, so the world loaded for each test serves all its calls.
 */
#include "platform/scm/manager.h"
#include "platform/scm/tests/scmfixture.h"

using namespace platform;
using namespace platform::scm;

TEST_F(ScmWorld, OpeningTheManagerAndServices) {
  const struct {
    const char* machine;
    const char* database;
    Status want;
  } managers[] = {
      {"", "", ERROR_SUCCESS}, {"\\\\WS1", "ServicesActive", ERROR_SUCCESS}, {"LONE", "", ERROR_SUCCESS},
      {"", "ServicesFailed", ERROR_DATABASE_DOES_NOT_EXIST}, {"\\\\OFFLINE", "", ERROR_BAD_NETPATH},
      {"\\\\NOWHERE", "", ERROR_BAD_NETPATH}, {"\\\\", "", ERROR_INVALID_NAME}};
  // The computer name may come with or without its leading backslashes, but backslashes alone are
  // a malformed name rather than an unreachable computer.
  for (const auto& c : managers) {
    ScManager m;
    EXPECT_EQ(OpenSCManager(QString::fromLatin1(c.machine), QString::fromLatin1(c.database), SC_MANAGER_CONNECT, m), c.want) << c.machine;
  }
  const struct {
    const char* name;
    Status want;
  } services[] = {{"Alpha", ERROR_SUCCESS}, {"alpha", ERROR_SUCCESS}, {"Alpha Service", ERROR_SERVICE_DOES_NOT_EXIST},
                  {"Ghost", ERROR_SERVICE_DOES_NOT_EXIST}, {"", ERROR_INVALID_NAME}, {"A\\B", ERROR_INVALID_NAME}};
  // Lookup ignores letter case and goes by the service name, so the display-style "Alpha Service"
  // is not found. An empty name or one with a backslash is refused as malformed instead of being
  // reported as missing.
  for (const auto& c : services) {
    ScService s;
    EXPECT_EQ(OpenService(manager(), QString::fromLatin1(c.name), SERVICE_QUERY_STATUS, s), c.want) << c.name;
  }
  ScService s;
  // A default-constructed manager was never opened, which must be told apart from a service that
  // does not exist.
  EXPECT_EQ(OpenService(ScManager(), QStringLiteral("Alpha"), SERVICE_QUERY_STATUS, s), ERROR_INVALID_HANDLE);
}

TEST_F(ScmWorld, EnumerationAsksTheSizeWithAnEmptyBuffer) {
  const ScManager m = manager("", SC_MANAGER_ENUMERATE_SERVICE);
  std::vector<EnumServiceStatus> list;
  quint32 needed = 0, resume = 0;
  ASSERT_EQ(EnumServicesStatus(m, SERVICE_DRIVER, SERVICE_STATE_ALL, 0, list, needed, resume), ERROR_MORE_DATA);
  EXPECT_TRUE(list.empty());
  // Two records of 36 bytes plus 44 UTF-16 units of text with terminators: 72 + 88 = 160 bytes.
  EXPECT_EQ(needed, 36u + 2 * (6 + 14) + 36u + 2 * (5 + 19));   // Fsdrv, Kdrv with their display names
  // Starts again from the first entry, since the resume value belongs to the call before.
  resume = 0;
  // A buffer of exactly the size reported must be enough.
  ASSERT_EQ(EnumServicesStatus(m, SERVICE_DRIVER, SERVICE_STATE_ALL, needed, list, needed, resume), ERROR_SUCCESS);
  EXPECT_EQ(names(list), (QStringList{QStringLiteral("Fsdrv"), QStringLiteral("Kdrv")}));
  EXPECT_EQ(list[1].displayName, QStringLiteral("Kernel Driver"));
  EXPECT_EQ(list[1].status.currentState, SERVICE_RUNNING);
  EXPECT_EQ(list[0].status.currentState, SERVICE_STOPPED);
}

TEST_F(ScmWorld, EnumerationFiltersByTypeAndStateAndResumes) {
  const ScManager m = manager();
  // The type is a mask, so SERVICE_DRIVER also finds a file system driver. Active means anything
  // but stopped, which is why Paused and Pending are listed.
  const struct {
    quint32 type, state;
    QStringList want;
  } cases[] = {
      {SERVICE_KERNEL_DRIVER, SERVICE_STATE_ALL, {QStringLiteral("Kdrv")}},
      {SERVICE_DRIVER, SERVICE_INACTIVE, {QStringLiteral("Fsdrv")}},
      {SERVICE_WIN32, SERVICE_ACTIVE,
       {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Delta"), QStringLiteral("NoStop"), QStringLiteral("Paused"),
        QStringLiteral("Pending")}},
  };
  for (const auto& c : cases) {
    std::vector<EnumServiceStatus> list;
    quint32 needed = 0, resume = 0;
    EXPECT_EQ(EnumServicesStatus(m, c.type, c.state, 65536, list, needed, resume), ERROR_SUCCESS);
    EXPECT_EQ(names(list), c.want) << c.type << "/" << c.state;
  }
  // A buffer for one entry at a time walks the list with the resume handle.
  QStringList walked;
  std::vector<EnumServiceStatus> list;
  quint32 needed = 0, resume = 0;
  Status s;
  int calls = 0;
  // In 90 bytes Beta (72) fits, but Beta and Delta together (148) do not. The call limit ends the
  // loop if the resume value stops advancing; s is then still ERROR_MORE_DATA and the check after
  // the loop fails.
  while ((s = EnumServicesStatus(m, SERVICE_WIN32, SERVICE_ACTIVE, 90, list, needed, resume)) == ERROR_MORE_DATA && ++calls < 20) {
    ASSERT_EQ(list.size(), 1u);
    walked << names(list);
  }
  EXPECT_EQ(s, ERROR_SUCCESS);
  // The last entry arrives with ERROR_SUCCESS, which ends the loop before its body can add it.
  walked << names(list);
  EXPECT_EQ(walked, cases[2].want);

  // Bad arguments are reported ahead of the size: with valid ones, a 0-byte buffer would give
  // ERROR_MORE_DATA.
  EXPECT_EQ(EnumServicesStatus(m, 0x40, SERVICE_STATE_ALL, 0, list, needed, resume), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(EnumServicesStatus(m, SERVICE_DRIVER, 4, 0, list, needed, resume), ERROR_INVALID_PARAMETER);
  // State 3 is SERVICE_STATE_ALL. The right to connect does not include enumeration; in the
  // GENERIC_READ call below, ERROR_MORE_DATA shows that the rights check was passed.
  EXPECT_EQ(EnumServicesStatus(manager("", SC_MANAGER_CONNECT), SERVICE_DRIVER, 3, 0, list, needed, resume), ERROR_ACCESS_DENIED);
  // Generic read includes enumeration.
  EXPECT_EQ(EnumServicesStatus(manager("", GENERIC_READ), SERVICE_DRIVER, 3, 0, list, needed, resume), ERROR_MORE_DATA);
}
