// Home directories created by the user dialog's OK: the user's own folder
// below the share, with full access for the user and the administrators;
// hostile paths, missing shares and servers told and nothing created; an
// existing folder given the two entries beside what it had.
#include "console/accounts/tests/userdialogtest.h"

#include "platform/files/folders.h"
#include "platform/security/acl.h"
#include "platform/ui/script.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace files = platform::files;
namespace sec = platform::security;
namespace ui = platform::ui;

namespace {

const QString kAnn = QStringLiteral("S-1-5-21-10-20-30-1101");
const QString kAdministrators = QStringLiteral("S-1-5-32-544");
const QString kEveryone = QStringLiteral("S-1-1-0");
constexpr quint32 kFull = sec::GENERIC_ALL;

using Entries = std::vector<std::pair<QString, quint32>>;

// The folder's entries, or nothing when there is no such folder.
std::optional<Entries> folderEntries(const QString& path) {
  std::optional<sec::Acl> dacl;
  if (files::GetFolderSecurity(path, dacl) != platform::ERROR_SUCCESS) return std::nullopt;
  Entries out;
  if (dacl)
    for (const sec::Ace& a : dacl->aces) out.emplace_back(a.sid.toString(), a.mask);
  return out;
}

class HomeDirectory : public accountstest::UserDialogTest {
protected:
  void SetUp() override {
    open("users-nt.json");
    chooseDomain(QStringLiteral("LEGACY"));
    chooseCategory(QStringLiteral("User Accounts"));
    context().settings.HomeDir = true;
  }

  // Edits ann's home directory and presses OK; the messages shown.
  std::vector<ui::Shown> saveHome(const QString& home) {
    select(QStringLiteral("ann"));
    auto d = dialog(false);
    if (!d) return {};
    d->lstHomeDrive->setCurrentText(QStringLiteral("H:"));
    d->txtLogonInfo[1]->setText(home);
    ui::Script script;
    d->cmdOK->click();
    EXPECT_EQ(d->result(), QDialog::Accepted) << home.toStdString();
    return script.shown();
  }
};

TEST_F(HomeDirectory, MakesTheUsersOwnFolderOrSaysWhyNot) {
  struct Case {
    const char* home;
    const char* folder;    // the folder that must then exist, or nullptr for none
    const char* message;   // the start of the one message shown, or nullptr for none
  } cases[] = {
      {"\\\\SRV1\\home\\ann", "\\\\SRV1\\home\\ann", nullptr},
      {"\\\\srv1\\HOME\\ann2\\", "\\\\SRV1\\home\\ann2", nullptr},
      {"\\\\SRV1\\home", nullptr, nullptr},
      {"\\\\SRV1\\home\\", nullptr, nullptr},
      {"\\\\SRV1\\nohome\\ann", nullptr, "The home directory \\\\SRV1\\nohome\\ann could not be created."},
      {"\\\\NOSRV\\home\\ann", nullptr, "The home directory \\\\NOSRV\\home\\ann could not be created."},
      {"\\\\SRV1\\home\\staff\\ann", nullptr, "The home directory \\\\SRV1\\home\\staff\\ann could not be created."},
      {"\\\\SRV1\\home\\..\\..\\C$\\x", nullptr, "The home directory \\\\SRV1\\home\\..\\..\\C$\\x is not a valid folder path"},
      {"\\\\SRV1\\home\\ann\\..", nullptr, "The home directory \\\\SRV1\\home\\ann\\.. is not a valid folder path"},
      {"\\\\SRV1\\home\\a:b", nullptr, "The home directory \\\\SRV1\\home\\a:b is not a valid folder path"},
  };
  for (const Case& c : cases) {
    const QString home = QString::fromLatin1(c.home);
    const auto shown = saveHome(home);
    if (c.message) {
      ASSERT_EQ(shown.size(), 1u) << c.home;
      EXPECT_TRUE(shown[0].text.startsWith(QString::fromLatin1(c.message))) << shown[0].text.toStdString();
      EXPECT_EQ(shown[0].icon, ui::vbExclamation);
    } else {
      EXPECT_TRUE(shown.empty()) << c.home << ": " << shown.front().text.toStdString();
    }
    if (c.folder) {
      EXPECT_EQ(folderEntries(QString::fromLatin1(c.folder)), (Entries{{kAnn, kFull}, {kAdministrators, kFull}})) << c.home;
    }
  }
  // Nothing was made where a path was refused or failed, nor at the share's root.
  for (const char* path : {"\\\\SRV1\\home\\staff", "\\\\SRV1\\home\\x", "\\\\SRV1\\home\\a:b"})
    EXPECT_FALSE(folderEntries(QString::fromLatin1(path))) << path;
}

TEST_F(HomeDirectory, AnExistingFolderGetsBothEntriesBesideItsOwn) {
  const QString home = QStringLiteral("\\\\SRV1\\home\\ann");
  ASSERT_EQ(files::CreateDirectory(home), platform::ERROR_SUCCESS);
  sec::Acl everyone;
  everyone.aces.push_back({sec::ACCESS_ALLOWED_ACE_TYPE, 0, 0x1200A9, *sec::Sid::parse(kEveryone)});
  everyone.aces.push_back({sec::ACCESS_ALLOWED_ACE_TYPE, 0, 0x1200A9, *sec::Sid::parse(kAnn)});
  ASSERT_EQ(files::SetFolderSecurity(home, everyone), platform::ERROR_SUCCESS);
  EXPECT_TRUE(saveHome(home).empty());
  EXPECT_EQ(folderEntries(home), (Entries{{kEveryone, 0x1200A9}, {kAnn, kFull}, {kAdministrators, kFull}}));
}

TEST_F(HomeDirectory, ANewAccountGetsItsFolderOnlyWhenTheSettingAsks) {
  for (const bool asked : {false, true}) {
    context().settings.HomeDir = asked;
    const QString name = asked ? QStringLiteral("asked") : QStringLiteral("unasked");
    auto d = dialog(true);
    ASSERT_TRUE(d);
    d->txtUserName->setText(name);
    d->lstHomeDrive->setCurrentText(QStringLiteral("H:"));
    d->txtLogonInfo[1]->setText(QStringLiteral("\\\\SRV1\\home\\") + name);
    ui::Script script;
    d->cmdOK->click();
    EXPECT_TRUE(script.shown().empty());
    const auto entries = folderEntries(QStringLiteral("\\\\SRV1\\home\\") + name);
    ASSERT_EQ(entries.has_value(), asked);
    if (!asked) continue;
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_TRUE(entries->at(0).first.startsWith(QStringLiteral("S-1-5-21-10-20-30-")));
    EXPECT_EQ(entries->at(1), std::make_pair(kAdministrators, kFull));
  }
}

}  // namespace
