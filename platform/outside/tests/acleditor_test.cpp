// The AclEditor stand-in: entries added to the lists of folders and shares,
// and the refusals that leave a list as it was.
#include "platform/outside/acleditor.h"

#include "platform/files/folders.h"
#include "platform/security/acl.h"
#include "platform/security/lookup.h"

#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

namespace sec = platform::security;
using platform::outside::AclEditor;

namespace {

// The share has no access list at the start, and alice's SID is her domain's followed by her rid:
// S-1-5-21-1-2-3-1100.
const char kFixture[] = R"({
  "local": { "computer": "ADMIN01", "domain": "CORP" },
  "domains": [ { "netbios": "CORP", "kind": "nt4", "sid": "S-1-5-21-1-2-3", "controllers": ["PDC1"],
                 "accounts": [ { "name": "alice", "rid": 1100 } ] } ],
  "computers": [
    { "name": "ADMIN01", "domain": "CORP" },
    { "name": "PDC1", "os": "4.0" },
    { "name": "FS1", "domain": "CORP", "shares": [ { "name": "home", "path": "D:\\Home", "hasDacl": 0 } ] } ]
})";

// Reduces a list to SID and mask pairs in stored order. A missing list and an empty one both come
// out empty, so a test that must tell them apart looks at the optional itself.
std::vector<std::pair<QString, quint32>> entries(const std::optional<sec::Acl>& dacl) {
  std::vector<std::pair<QString, quint32>> out;
  if (dacl)
    for (const sec::Ace& a : dacl->aces) out.emplace_back(a.sid.toString(), a.mask);
  return out;
}

class AclEditorTest : public ::testing::Test {
protected:
  // The world has to be loaded first, since the folder is created on its FS1 share.
  void SetUp() override {
    world_ = test::worldFromJson(kFixture);
    ASSERT_EQ(platform::files::CreateDirectory(kFolder), platform::ERROR_SUCCESS);
  }
  qint32 add(const QString& server, const QString& path, qint32 type, const QString& trustee, qint32 mode = 2) {
    // Starts at -1 so that a call that sets no result cannot pass for a success or for one of the
    // expected error codes.
    qint32 result = -1;
    const bool ok = editor_.AddAccessEntry(server, path, type, trustee, 0x10000000, mode, 0, result);
    // The return value and the result code must agree: true exactly when the code is 0.
    EXPECT_EQ(ok, result == 0);
    return result;
  }
  std::optional<sec::Acl> folderList() {
    std::optional<sec::Acl> dacl;
    EXPECT_EQ(platform::files::GetFolderSecurity(kFolder, dacl), platform::ERROR_SUCCESS);
    return dacl;
  }

  static inline const QString kFolder = QStringLiteral("\\\\FS1\\home\\alice");
  std::unique_ptr<test::World> world_;
  AclEditor editor_;
};

TEST_F(AclEditorTest, AddsOneEntryPerTrusteeToAFolderOrAShare) {
  EXPECT_EQ(add(QStringLiteral("\\\\FS1"), kFolder, AclEditor::Folder, QStringLiteral("CORP\\alice")), 0);
  // A trustee may be given as a SID text, and the server with or without its leading backslashes.
  EXPECT_EQ(add(QStringLiteral("FS1"), kFolder, AclEditor::Folder, QStringLiteral("S-1-5-32-544")), 0);
  EXPECT_EQ(add(QStringLiteral("FS1"), kFolder, AclEditor::Folder, QStringLiteral("CORP\\alice")), 0);
  // Setting a trustee's access again replaces its entry at the end.
  const std::vector<std::pair<QString, quint32>> want = {{QStringLiteral("S-1-5-32-544"), 0x10000000u},
                                                         {QStringLiteral("S-1-5-21-1-2-3-1100"), 0x10000000u}};
  EXPECT_EQ(entries(folderList()), want);

  EXPECT_EQ(add(QStringLiteral("FS1"), QStringLiteral("\\\\FS1\\home"), AclEditor::Share, QStringLiteral("CORP\\alice")), 0);
  std::optional<sec::Acl> share;
  ASSERT_EQ(sec::GetNamedSecurityInfo(QStringLiteral("\\\\FS1\\home"), sec::SE_LMSHARE, sec::DACL_SECURITY_INFORMATION, share), 0u);
  // The share's list is separate from the folder's: it holds alice alone, without the S-1-5-32-544
  // entry added above.
  EXPECT_EQ(entries(share), (std::vector<std::pair<QString, quint32>>{{QStringLiteral("S-1-5-21-1-2-3-1100"), 0x10000000u}}));
}

// The cases vary one call that works: a server other than the path's, a type of 3, a mode of 5, a
// folder path given as a share, an unmapped trustee, a path with a .. step and a folder that does
// not exist.
TEST_F(AclEditorTest, RefusalsLeaveTheListAsItWas) {
  struct Case {
    QString server, path;
    qint32 type;
    QString trustee;
    qint32 mode;
    qint32 want;
  } cases[] = {
      {"FS2", kFolder, AclEditor::Folder, "CORP\\alice", 2, qint32(platform::ERROR_INVALID_PARAMETER)},
      {"FS1", kFolder, 3, "CORP\\alice", 2, qint32(platform::ERROR_INVALID_PARAMETER)},
      {"FS1", kFolder, AclEditor::Folder, "CORP\\alice", 5, qint32(platform::ERROR_INVALID_PARAMETER)},
      {"FS1", kFolder, AclEditor::Share, "CORP\\alice", 2, qint32(platform::ERROR_INVALID_PARAMETER)},
      {"FS1", kFolder, AclEditor::Folder, "CORP\\nobody", 2, qint32(platform::ERROR_NONE_MAPPED)},
      {"FS1", "\\\\FS1\\home\\..\\alice", AclEditor::Folder, "CORP\\alice", 2, qint32(platform::ERROR_INVALID_NAME)},
      {"FS1", "\\\\FS1\\home\\bob", AclEditor::Folder, "CORP\\alice", 2, qint32(platform::ERROR_FILE_NOT_FOUND)},
  };
  for (const Case& c : cases) EXPECT_EQ(add(c.server, c.path, c.type, c.trustee, c.mode), c.want) << c.path.toStdString() << " " << c.type;
  // The folder must still have no list at all. An empty one would not do, since on Windows it
  // denies everyone where a missing list grants everyone.
  EXPECT_FALSE(folderList().has_value());
}

}  // namespace
