// Another program holding the world's write lock past the busy timeout: every
// family's change answers its platform's busy result (not a result that reads as "not
// found" or as a damaged database), counts the call for the tools, and works
// again once the lock is let go.
#include "platform/adsi/adsi.h"
#include "platform/com/error.h"
#include "platform/eventlog/eventlog.h"
#include "platform/lsa/policy.h"
#include "platform/lsa/rights.h"
#include "platform/registry/regtools.h"
#include "platform/security/acl.h"
#include "platform/world/db.h"
#include "platform/world/internal.h"
#include "testsupport/testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>

using namespace platform;

namespace {

constexpr const char* kNetwork = R"({
  "local": { "computer": "WS1", "domain": "CORP" },
  "domains": [ { "netbios": "CORP", "dns": "corp.test", "dn": "DC=corp,DC=test", "kind": "ad", "mode": 16,
                 "controllers": ["DC1"],
                 "directory": [ { "dn": "CN=Ann,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user"],
                                  "sAMAccountName": "ann" } ] } ],
  "computers": [ { "name": "WS1", "os": "5.1", "domain": "CORP" },
                 { "name": "DC1", "os": "5.2", "domain": "CORP", "roles": ["pdc"],
                   "shares": [ { "name": "Data", "path": "D:\\Data" } ],
                   "logs": [ { "name": "System", "records": [ { "eventId": 7036, "source": "Service Control Manager" } ] } ] } ]
})";

// A second connection to the world file, as another program has it.
class OtherProgram {
public:
  explicit OtherProgram(const QString& path) { sqlite3_open(QFile::encodeName(path).constData(), &db_); }
  ~OtherProgram() {
    release();
    sqlite3_close(db_);
  }
  // Holds the write lock: other programs still read, none writes.
  bool holdWriteLock() { return sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK; }
  void release() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

private:
  sqlite3* db_ = nullptr;
};

class Busy : public ::testing::Test {
protected:
  void SetUp() override {
    world_ = test::worldFromJson(kNetwork);
    sqlite3_busy_timeout(world::db().handle(), 50);   // the real timeout is seconds
  }
  std::unique_ptr<test::World> world_;
};

// An ADSI call's HRESULT, S_OK when it raised nothing.
HRESULT raised(const std::function<void()>& call) {
  try {
    call();
    return S_OK;
  } catch (const com::Error& e) {
    return e.number;
  }
}

TEST_F(Busy, EveryFamilyAnswersItsBusyResultAndCountsTheCall) {
  lsa::Policy policy;
  ASSERT_EQ(lsa::LsaOpenPolicy(QStringLiteral("\\\\DC1"), lsa::POLICY_ALL_ACCESS, policy), STATUS_SUCCESS);
  eventlog::EventLog log;
  ASSERT_EQ(eventlog::OpenEventLog(QStringLiteral("\\\\DC1"), QStringLiteral("System"), log), ERROR_SUCCESS);
  const com::Object ann = adsi::GetObject(QStringLiteral("LDAP://DC1/CN=Ann,DC=corp,DC=test"));
  const security::Sid users = *security::Sid::parse(QStringLiteral("S-1-5-32-545"));

  const struct {
    const char* family;
    qint64 busy;      // the platform's busy result
    std::function<qint64()> call;
  } cases[] = {
      {"lsa", qint64(STATUS_DEVICE_BUSY),
       [&] { return qint64(lsa::LsaAddAccountRights(policy, users, {QStringLiteral("SeBatchLogonRight")})); }},
      {"registry", ERROR_BUSY,
       [] { return qint64(registry::writeString(registry::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Test"), QStringLiteral("V"), QStringLiteral("x"))); }},
      {"share security", ERROR_BUSY,
       [] {
         return qint64(security::SetNamedSecurityInfo(QStringLiteral("\\\\DC1\\Data"), security::SE_LMSHARE,
                                                      security::DACL_SECURITY_INFORMATION, security::Acl{}));
       }},
      {"event log", ERROR_BUSY, [&] { return qint64(eventlog::ClearEventLog(log, QString())); }},
      {"directory", HRESULT_FROM_WIN32(ERROR_BUSY),
       [&] {
         return qint64(raised([&] {
           ann.call("Put", {QStringLiteral("description"), QStringLiteral("Sales")});
           ann.call("SetInfo");
         }));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family);
    OtherProgram other(world_->path());
    ASSERT_TRUE(other.holdWriteLock());
    const quint64 before = world::busyAnswers();
    EXPECT_EQ(c.call(), c.busy);
    EXPECT_EQ(world::busyAnswers(), before + 1);
    other.release();
    EXPECT_EQ(c.call(), 0);
    EXPECT_EQ(world::busyAnswers(), before + 1);
  }
  EXPECT_EQ(lsa::LsaNtStatusToWinError(STATUS_DEVICE_BUSY), ERROR_BUSY);
}

}  // namespace
