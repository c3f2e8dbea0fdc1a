// Another program holding the world's write lock past the busy timeout: every
// family's change answers its platform's busy result (not a result that reads as "not
// found" or as a damaged database), counts the call for the tools, and works
// again once the lock is let go. While another program holds every lock (as it
// does when it imports into a world), the reads answer the same way.
#include "platform/adsi/adsi.h"
#include "platform/com/error.h"
#include "platform/eventlog/eventlog.h"
#include "platform/lsa/policy.h"
#include "platform/lsa/rights.h"
#include "platform/net/ras.h"
#include "platform/outside/dirbridge.h"
#include "platform/outside/jqttserv.h"
#include "platform/registry/regtools.h"
#include "platform/security/acl.h"
#include "platform/security/lookup.h"
#include "platform/security/token.h"
#include "platform/shell/shell.h"
#include "platform/world/db.h"
#include "platform/world/internal.h"
#include "testsupport/testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>

using namespace platform;
namespace jqttserv = platform::outside::jqttserv;

namespace {

constexpr const char* kNetwork = R"({
  "local": { "computer": "WS1", "domain": "CORP", "user": "ann" },
  "domains": [ { "netbios": "CORP", "dns": "corp.test", "dn": "DC=corp,DC=test", "kind": "ad", "mode": 16,
                 "controllers": ["DC1"],
                 "directory": [ { "dn": "CN=Ann,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user"],
                                  "sAMAccountName": "ann" } ] },
               { "netbios": "OLD", "kind": "nt4", "mode": 1, "controllers": ["NT1"], "accounts": [ { "name": "bob" } ] } ],
  "computers": [ { "name": "WS1", "os": "5.1", "domain": "CORP", "hasRas": 1 },
                 { "name": "NT1", "os": "4.0", "domain": "OLD", "roles": ["pdc"] },
                 { "name": "DC1", "os": "5.2", "domain": "CORP", "roles": ["pdc"],
                   "shares": [ { "name": "Data", "path": "D:\\Data" } ],
                   "printers": [ { "name": "Laser" } ],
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
  // Holds every lock: no other program reads either (in a world kept with a
  // rollback journal, as while a program imports into it).
  bool holdEveryLock() { return sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK; }
  void release() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

private:
  sqlite3* db_ = nullptr;
};

// One call of a family: the platform's busy result and its own success.
struct Case {
  const char* family;
  qint64 busy;
  std::function<qint64()> call;
  qint64 ok = 0;
};

class Busy : public ::testing::Test {
protected:
  void SetUp() override {
    world_ = test::worldFromJson(kNetwork);
    sqlite3_busy_timeout(world::db().handle(), 50);   // the real timeout is seconds
    ASSERT_EQ(registry::writeString(registry::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Old\\Key"), QStringLiteral("V"),
                                    QStringLiteral("x")),
              ERROR_SUCCESS);
  }

  // Each call answers busy (and is counted) while another program holds the
  // locks hold takes, and succeeds once it lets them go.
  template <size_t N>
  void expectBusyAnswers(const Case (&cases)[N], bool (OtherProgram::*hold)()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.family);
      OtherProgram other(world_->path());
      ASSERT_TRUE((other.*hold)());
      const quint64 before = world::busyAnswers();
      EXPECT_EQ(c.call(), c.busy);
      EXPECT_EQ(world::busyAnswers(), before + 1);
      other.release();
      EXPECT_EQ(c.call(), c.ok);
      EXPECT_EQ(world::busyAnswers(), before + 1);
    }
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

  const jqttserv::Library* terminalServer = jqttserv::Load();
  ASSERT_TRUE(terminalServer);

  const Case cases[] = {
      {"lsa", qint64(STATUS_DEVICE_BUSY),
       [&] { return qint64(lsa::LsaAddAccountRights(policy, users, {QStringLiteral("SeBatchLogonRight")})); }},
      {"registry", ERROR_BUSY,
       [] { return qint64(registry::writeString(registry::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Test"), QStringLiteral("V"), QStringLiteral("x"))); }},
      {"registry tree", ERROR_BUSY,
       [] { return qint64(registry::deleteTree(registry::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Old"))); }},
      {"terminal-server settings", 0,
       [&] { return qint64(terminalServer->SetTSNumericProperty("NT1", "bob", jqttserv::fAllowLogonTerminalServer, 0)); }, 1},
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
  expectBusyAnswers(cases, &OtherProgram::holdWriteLock);
  EXPECT_EQ(lsa::LsaNtStatusToWinError(STATUS_DEVICE_BUSY), ERROR_BUSY);
}

TEST_F(Busy, ReadsAnswerTheSameWhileAnotherProgramHoldsEveryLock) {
  ASSERT_EQ(sqlite3_exec(world::db().handle(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
  const jqttserv::Library* terminalServer = jqttserv::Load();
  ASSERT_TRUE(terminalServer);
  const com::Object bridge = outside::CreateDirbridge();

  const Case cases[] = {
      {"account lookup", ERROR_BUSY,
       [] {
         security::AccountLookup found;
         return qint64(security::LookupAccountName(QStringLiteral("\\\\DC1"), QStringLiteral("CORP\\ann"), found));
       }},
      {"user name", ERROR_BUSY,
       [] {
         QString name;
         return qint64(security::GetUserName(name));
       }},
      {"share security", ERROR_BUSY,
       [] {
         std::optional<security::Acl> dacl;
         return qint64(security::GetNamedSecurityInfo(QStringLiteral("\\\\DC1\\Data"), security::SE_LMSHARE,
                                                      security::DACL_SECURITY_INFORMATION, dacl));
       }},
      {"printers", ERROR_BUSY,
       [] { return qint64(shell::SHInvokePrinterCommand(shell::PRINTACTION_PROPERTIES, QStringLiteral("\\\\DC1\\Laser"))); }},
      {"registry", ERROR_BUSY,
       [] {
         QString value;
         return qint64(registry::readString(registry::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Old\\Key"), QStringLiteral("V"), value));
       }},
      // The library reads as missing, and the terminal-server setting as unread.
      {"remote access", 0, [] { return qint64(bool(net::RasAdminLibrary::load(QStringLiteral("rassapi.dll")))); }, 1},
      {"terminal-server settings", 0,
       [&] {
         qint32 value = 0;
         return qint64(terminalServer->GetTSNumericProperty("NT1", "bob", jqttserv::fAllowLogonTerminalServer, &value));
       }, 1},
      {"domain trusts", world::kBusyHresult,
       [&] { return qint64(raised([&] { bridge.call("DsGetDomainTrustCount", {QString(), 8}); })); }},
      {"directory", world::kBusyHresult,
       [] {
         com::Object entry;
         return qint64(adsi::TryGetObject(QStringLiteral("LDAP://DC1/CN=Ann,DC=corp,DC=test"), entry));
       }},
  };
  expectBusyAnswers(cases, &OtherProgram::holdEveryLock);
}

}  // namespace
