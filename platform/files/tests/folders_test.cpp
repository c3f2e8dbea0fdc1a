// Folders below the world's disk shares: UNC paths taken apart (and hostile
// ones refused), CreateDirectory's answers, and folder access lists.
#include "platform/files/folders.h"

#include "platform/world/internal.h"

#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

namespace files = platform::files;
namespace sec = platform::security;
using platform::Status;

namespace {

// OFFLINE and LOCKED have the same home share as FS1, so their cases differ from its only in how
// the server answers. print$ has type 1, which is not a disk share.
const char kFixture[] = R"({
  "local": { "computer": "ADMIN01", "domain": "CORP" },
  "domains": [ { "netbios": "CORP", "kind": "nt4", "controllers": ["PDC1"], "accounts": [ { "name": "alice" } ] } ],
  "computers": [
    { "name": "PDC1", "os": "4.0" },
    { "name": "FS1", "domain": "CORP", "shares": [ { "name": "home", "path": "D:\\Home" }, { "name": "print$", "path": "C:\\Spool", "type": 1 } ] },
    { "name": "OFFLINE", "domain": "CORP", "reachable": 0, "shares": [ { "name": "home", "path": "D:\\Home" } ] },
    { "name": "LOCKED", "domain": "CORP", "accessDenied": 1, "shares": [ { "name": "home", "path": "D:\\Home" } ] } ]
})";

// No world is needed, because parseUncPath works on the text alone. A closing "\" is dropped,
// while a ".." is refused rather than resolved. "tab\there" holds a real tab, the C++ escape "\t".
// "console" passes because only a whole device name, or one followed by a dot, counts as a device.
TEST(UncPath, TakesApartGoodPathsAndRefusesEscapes) {
  struct Case {
    const char* path;
    bool ok;
    const char* server = "";
    const char* share = "";
    const char* folder = "";
  } cases[] = {
      {"\\\\FS1\\home", true, "FS1", "home", ""},
      {"\\\\FS1\\home\\", true, "FS1", "home", ""},
      {"\\\\FS1\\home\\jsmith", true, "FS1", "home", "jsmith"},
      {"\\\\FS1\\home\\staff\\jsmith\\", true, "FS1", "home", "staff\\jsmith"},
      {"\\\\FS1", false},
      {"\\\\FS1\\", false},
      {"\\FS1\\home\\x", false},
      {"D:\\home\\x", false},
      {"\\\\FS1\\home\\..", false},
      {"\\\\FS1\\home\\jsmith\\..\\..\\admin$", false},
      {"\\\\FS1\\home\\.", false},
      {"\\\\FS1\\home\\\\jsmith", false},
      {"\\\\FS1\\home\\js/../x", false},
      {"\\\\FS1\\home\\c:x", false},
      {"\\\\FS1\\home\\a*b", false},
      {"\\\\FS1\\home\\trailing.", false},
      {"\\\\FS1\\home\\trailing ", false},
      {"\\\\FS1\\home\\tab\there", false},
      {"\\\\FS1\\home\\NUL", false},
      {"\\\\FS1\\home\\x\\com1.txt", false},
      {"\\\\FS1\\home\\lpt9", false},
      {"\\\\FS1\\home\\console", true, "FS1", "home", "console"},
  };
  for (const Case& c : cases) {
    const auto unc = files::parseUncPath(QString::fromLatin1(c.path));
    // An ASSERT, since the lines below read through unc and must not run when a good path was
    // refused.
    ASSERT_EQ(unc.has_value(), c.ok) << c.path;
    if (!c.ok) continue;
    EXPECT_EQ(unc->server, QString::fromLatin1(c.server)) << c.path;
    EXPECT_EQ(unc->share, QString::fromLatin1(c.share)) << c.path;
    EXPECT_EQ(unc->folder, QString::fromLatin1(c.folder)) << c.path;
  }
  // The prefix "\\FS1\home\" has 11 characters, so this path has 251 and stays under MAX_PATH
  // (260); the next one has 271 and is refused.
  EXPECT_TRUE(files::parseUncPath(QStringLiteral("\\\\FS1\\home\\") + QString(240, QLatin1Char('x'))).has_value());
  EXPECT_FALSE(files::parseUncPath(QStringLiteral("\\\\FS1\\home\\") + QString(260, QLatin1Char('x'))).has_value());
}

// The cases share one world and run in order: the first creates jsmith, the second meets it again
// in other capitals, and the third needs it as a parent. The "nobody" case shows that missing
// parents are not created on the way.
TEST(CreateDirectory, AnswersAsTheFileSystemDoes) {
  auto world = test::worldFromJson(kFixture);
  struct Case {
    const char* path;
    Status want;
  } cases[] = {
      {"\\\\FS1\\home\\jsmith", platform::ERROR_SUCCESS},
      {"\\\\fs1\\HOME\\JSMITH", platform::ERROR_ALREADY_EXISTS},
      {"\\\\FS1\\home\\jsmith\\docs", platform::ERROR_SUCCESS},
      {"\\\\FS1\\home\\nobody\\docs", platform::ERROR_PATH_NOT_FOUND},
      {"\\\\FS1\\home", platform::ERROR_INVALID_NAME},
      {"\\\\FS1\\home\\..\\x", platform::ERROR_INVALID_NAME},
      {"\\\\FS1\\missing\\jsmith", platform::ERROR_BAD_NET_NAME},
      {"\\\\FS1\\print$\\jsmith", platform::ERROR_BAD_NET_NAME},
      {"\\\\NOSUCH\\home\\jsmith", platform::ERROR_BAD_NETPATH},
      {"\\\\OFFLINE\\home\\jsmith", platform::ERROR_BAD_NETPATH},
      {"\\\\LOCKED\\home\\jsmith", platform::ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) EXPECT_EQ(files::CreateDirectory(QString::fromLatin1(c.path)), c.want) << c.path;
}

TEST(FolderSecurity, ANewFolderTakesItsParentsListAndKeepsItsOwn) {
  auto world = test::worldFromJson(kFixture);
  const QString top = QStringLiteral("\\\\FS1\\home\\staff");
  ASSERT_EQ(files::CreateDirectory(top), platform::ERROR_SUCCESS);
  // Starts with a list, so the check below proves that the call clears it and does not merely
  // leave the variable alone.
  std::optional<sec::Acl> dacl = sec::Acl();
  ASSERT_EQ(files::GetFolderSecurity(top, dacl), platform::ERROR_SUCCESS);
  EXPECT_FALSE(dacl.has_value());   // below the share's root: no list yet

  sec::Acl admins;
  admins.aces.push_back({sec::ACCESS_ALLOWED_ACE_TYPE, 3, sec::GENERIC_ALL, *sec::Sid::parse(QStringLiteral("S-1-5-32-544"))});
  // The parent's list is copied at the moment a folder is made, so staff must have its list before
  // jsmith is created below it.
  ASSERT_EQ(files::SetFolderSecurity(top, admins), platform::ERROR_SUCCESS);
  ASSERT_EQ(files::CreateDirectory(top + QStringLiteral("\\jsmith")), platform::ERROR_SUCCESS);
  ASSERT_EQ(files::GetFolderSecurity(top + QStringLiteral("\\jsmith"), dacl), platform::ERROR_SUCCESS);
  ASSERT_TRUE(dacl.has_value());
  ASSERT_EQ(dacl->aces.size(), 1u);
  // The child's entry equals the parent's in SID, mask and flags: the list is taken over as it
  // stands.
  EXPECT_EQ(dacl->aces[0].sid.toString(), QStringLiteral("S-1-5-32-544"));
  EXPECT_EQ(dacl->aces[0].mask, sec::GENERIC_ALL);
  EXPECT_EQ(dacl->aces[0].flags, 3);

  // A missing folder answers ERROR_FILE_NOT_FOUND, but setting a list on the share's root answers
  // ERROR_INVALID_NAME, since only folders below it can be given one.
  EXPECT_EQ(files::GetFolderSecurity(QStringLiteral("\\\\FS1\\home\\nobody"), dacl), platform::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(files::SetFolderSecurity(QStringLiteral("\\\\FS1\\home\\nobody"), admins), platform::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(files::SetFolderSecurity(QStringLiteral("\\\\FS1\\home"), admins), platform::ERROR_INVALID_NAME);
}

}  // namespace

// A fixture declares folders with their lists: an account resolves to its SID,
// a folder that lists entries (even none) has a list, one without has none.
TEST(FolderSecurity, FoldersDeclaredInAFixture) {
  auto world = test::worldFromJson(R"({
    "domains": [ { "netbios": "CORP", "kind": "nt4", "sid": "S-1-5-21-7-8-9", "controllers": ["PDC1"],
                   "accounts": [ { "name": "alice", "rid": 1105 } ] } ],
    "computers": [ { "name": "FS1", "domain": "CORP", "shares": [ { "name": "home", "path": "D:\\Home", "folders": [
        { "path": "alice", "acl": [ { "account": "CORP\\alice", "flags": 3, "mask": 2032127 },
                                    { "sid": "S-1-5-32-544", "type": 1, "mask": 65536 } ] },
        { "path": "alice\\Mail" }, { "path": "Closed", "acl": [] } ] } ] } ]
  })");
  // One variable takes the answers of all three reads, so each must overwrite the last: two
  // entries, then no list, then an empty list.
  std::optional<sec::Acl> dacl;
  // The fixture declares "alice" and the call asks for "ALICE": folder names match without regard
  // to case.
  ASSERT_EQ(files::GetFolderSecurity(QStringLiteral("\\\\FS1\\home\\ALICE"), dacl), platform::ERROR_SUCCESS);
  ASSERT_TRUE(dacl.has_value());
  ASSERT_EQ(dacl->aces.size(), 2u);
  // The account resolves to its domain's SID followed by its rid: S-1-5-21-7-8-9 and 1105.
  EXPECT_EQ(dacl->aces[0].sid.toString(), QStringLiteral("S-1-5-21-7-8-9-1105"));
  // This entry gives no type in the fixture and reads as an allowing one; the second gives type 1
  // and denies.
  EXPECT_EQ(dacl->aces[0].type, sec::ACCESS_ALLOWED_ACE_TYPE);
  EXPECT_EQ(dacl->aces[0].flags, 3);
  EXPECT_EQ(dacl->aces[0].mask, 2032127u);
  EXPECT_EQ(dacl->aces[1].sid.toString(), QStringLiteral("S-1-5-32-544"));
  EXPECT_EQ(dacl->aces[1].type, sec::ACCESS_DENIED_ACE_TYPE);

  // Mail does not take over alice's list: inheriting is CreateDirectory's work, and a fixture's
  // folder has just the list it declares.
  ASSERT_EQ(files::GetFolderSecurity(QStringLiteral("\\\\FS1\\home\\alice\\Mail"), dacl), platform::ERROR_SUCCESS);
  EXPECT_FALSE(dacl.has_value());
  ASSERT_EQ(files::GetFolderSecurity(QStringLiteral("\\\\FS1\\home\\Closed"), dacl), platform::ERROR_SUCCESS);
  // Present but empty, unlike Mail's: no list means full access for everyone, while an empty one
  // grants access to nobody.
  ASSERT_TRUE(dacl.has_value());
  EXPECT_TRUE(dacl->aces.empty());
}
