// Reading the product key: every value of the wrong type, range or form reads
// as its default without disturbing the others; the default password is kept
// protected; a new installation's defaults.
#include "console/app/modmain.h"
#include "console/core/consolecontext.h"
#include "console/core/settingsstore.h"

#include "platform/crypt/protect.h"
#include "platform/registry/regdata.h"
#include "platform/registry/regtools.h"
#include "testsupport/testsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace reg = platform::registry;

namespace {

// Writes raw values into the product key of a simulated registry and checks what
// modMain::LoadSettings makes of them. putRaw stores any type and bytes, load() reads the key into
// a new context, and fieldValue looks a setting up by its registry name through
// settingsstore::fields(), so one table can cover settings of different types. The key in this
// fixture already holds two values, which serve as witnesses that a bad neighbour does not stop
// the rest from being read.
constexpr const char* kFixture = R"({
  "local": { "computer": "ADMIN01", "domain": "CORP" },
  "computers": [ { "name": "ADMIN01", "os": "5.1",
    "registry": { "HKLM\\Software\\BrightmoorSoft\\Corvana": { "VerifyIP": 0, "ExchangeServer": "EXCH55" } } } ]
})";

// A field's value as a variant, found by its name.
QVariant fieldValue(const Settings& settings, const QString& name) {
  // Each field holds a pointer to a member of Settings, in a variant over the possible types. The
  // visit reads that member and wraps it with its own type, which is why the expected values are
  // spelled qint16, qint32 or QString.
  for (const settingsstore::Field& field : settingsstore::fields())
    if (field.name == name) return std::visit([&](auto member) { return QVariant::fromValue(settings.*member); }, field.member);
  // A misspelt name fails the test here, and the invalid variant returned lets the caller carry
  // on.
  ADD_FAILURE() << "no setting " << name.toStdString();
  return {};
}

// Takes type and bytes separately, so they may contradict each other. A failed assertion leaves
// only this helper, not the calling test.
void putRaw(const QString& name, quint32 type, const QByteArray& data) {
  reg::HKEY key = reg::HKEY_NULL;
  ASSERT_EQ(reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, kProductKey, QString(), 0, reg::KEY_ALL_ACCESS, key),
            platform::ERROR_SUCCESS);
  reg::RegSetValueEx(key, name, type, data);
  reg::RegCloseKey(key);
}

QByteArray text(const QString& s) { return reg::encodeString(s); }                   // with its NUL
// The encoding is UTF-16, so the final NUL takes two bytes.
QByteArray bare(const QString& s) { return reg::encodeString(s).chopped(2); }        // without
// Signed, so that negative rows can be written: -1 is stored as 0xFFFFFFFF.
QByteArray dword(qint32 n) { return reg::encodeDword(quint32(n)); }

class SettingsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { test::ensureApplication(); }
  // Each test gets a key file in its own temporary directory, and TearDown clears the path again
  // before that directory is removed.
  void SetUp() override { platform::crypt::setKeyFilePath(keys_.filePath(QStringLiteral("key"))); }
  void TearDown() override { platform::crypt::setKeyFilePath(QString()); }

  // LoadSettings takes no argument, so the context must exist before the call. The settings are
  // returned as a copy, which outlives it.
  Settings load() {
    ConsoleContext context;
    modMain::LoadSettings();
    return context.settings;
  }

  QTemporaryDir keys_;
  std::unique_ptr<test::World> world_ = test::worldFromJson(kFixture);
};

TEST_F(SettingsTest, EachValueReadsOrFallsBackToItsDefault) {
  // Appended to CORP, it makes a value ending in two NULs, as text() adds one itself. That row and
  // the one without a NUL both read CORP.
  const QString nul(QChar(0));
  // Ranges are tested at or beyond their edge: NumAddOns takes 10, but 11 and -1 give 0; IPTTL
  // takes 64, but 300 and -5 give 128. ComputerEnum is a number in the registry and text in the
  // settings, so dword 2 reads "2", while the string "2" has the wrong type and gives "1". Any
  // nonzero dword is true for a flag, as with 5 for NagMode.
  const struct {
    const char* name;
    quint32 type;
    QByteArray data;
    QVariant expected;
  } cases[] = {
      {"ObjectViewMask", reg::REG_DWORD, dword(0x800), qint32(0x800)},
      {"ObjectViewMask", reg::REG_SZ, text(QStringLiteral("5")), qint32(0xFFFFF)},
      {"ObjectViewMask", reg::REG_DWORD, QByteArray("\x01\x00", 2), qint32(0xFFFFF)},   // damaged
      {"NagMode", reg::REG_DWORD, dword(5), true},
      {"NagMode", reg::REG_DWORD, dword(0), false},
      {"NagMode", reg::REG_BINARY, QByteArray("\x01", 1), true},
      {"StartupDomain", reg::REG_SZ, text(QStringLiteral("CORP") + nul), QStringLiteral("CORP")},
      {"StartupDomain", reg::REG_SZ, bare(QStringLiteral("CORP")), QStringLiteral("CORP")},
      {"StartupDomain", reg::REG_DWORD, dword(7), QString()},
      {"ComputerEnum", reg::REG_DWORD, dword(2), QStringLiteral("2")},
      {"ComputerEnum", reg::REG_DWORD, dword(3), QStringLiteral("1")},
      {"ComputerEnum", reg::REG_SZ, text(QStringLiteral("2")), QStringLiteral("1")},
      {"NumAddOns", reg::REG_DWORD, dword(10), qint16(10)},
      {"NumAddOns", reg::REG_DWORD, dword(11), qint16(0)},
      {"NumAddOns", reg::REG_DWORD, dword(-1), qint16(0)},
      {"IPTTL", reg::REG_DWORD, dword(64), qint32(64)},
      {"IPTTL", reg::REG_DWORD, dword(300), qint32(128)},
      {"IPTTL", reg::REG_DWORD, dword(-5), qint32(128)},
      {"ExchangeSite", reg::REG_EXPAND_SZ, text(QStringLiteral("Columbus")), QStringLiteral("Columbus")},
      {"ExchangeOrganization", reg::REG_SZ, text(QString(10000, QLatin1Char('o'))), QString(10000, QLatin1Char('o'))},
      {"CatalogHyperlink", reg::REG_MULTI_SZ, reg::encodeMultiString({QStringLiteral("a")}),
       Settings().CatalogHyperlink},
      {"UserDefaults", reg::REG_DWORD, dword(-1), qint32(-1)},
      {"HomeDir", reg::REG_SZ, text(QStringLiteral("1")), false},
  };
  for (const auto& c : cases) {
    const QString name = QString::fromLatin1(c.name);
    putRaw(name, c.type, c.data);
    const Settings settings = load();
    EXPECT_EQ(fieldValue(settings, name), c.expected) << c.name << " " << c.data.toHex().left(40).toStdString();
    EXPECT_FALSE(settings.VerifyIP);                               // the others are still read
    EXPECT_EQ(settings.ExchangeServer, QStringLiteral("EXCH55"));
    // Removed so that the next row, often for another setting, starts from the fixture's key
    // again.
    reg::deleteValue(reg::HKEY_LOCAL_MACHINE, kProductKey, name);
  }
}

TEST_F(SettingsTest, MissingKeyReadsEveryDefault) {
  reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kProductKey);
  const Settings settings = load();
  const Settings defaults;
  // Walking the field table covers a setting added later without a change here.
  for (const settingsstore::Field& field : settingsstore::fields())
    EXPECT_EQ(fieldValue(settings, field.name), fieldValue(defaults, field.name)) << field.name.toStdString();
}

TEST_F(SettingsTest, InstallWritesTheDefaultsOnceAndTheyReadBack) {
  // The fixture creates the key, and installDefaults() leaves an existing key alone, so it has to
  // go first.
  reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kProductKey);
  ASSERT_TRUE(settingsstore::installDefaults());
  QStringList names;
  reg::enumValueNames(reg::HKEY_LOCAL_MACHINE, kProductKey, names);
  EXPECT_EQ(names.size(), qsizetype(settingsstore::fields().size()));
  quint32 computerEnum = 0;
  EXPECT_EQ(reg::readDword(reg::HKEY_LOCAL_MACHINE, kProductKey, QStringLiteral("ComputerEnum"), computerEnum),
            platform::ERROR_SUCCESS);
  EXPECT_EQ(computerEnum, 1u);
  // NagMode defaults to true, so false after the second installation shows that nothing was
  // rewritten.
  settingsstore::writeFlag(QStringLiteral("NagMode"), false);
  ASSERT_TRUE(settingsstore::installDefaults());   // an existing key is left alone
  EXPECT_FALSE(load().NagMode);
}

TEST_F(SettingsTest, DefaultPasswordIsStoredProtected) {
  ASSERT_TRUE(settingsstore::writeDefaultPassword(QStringLiteral("Welcome1!")));
  QString stored;
  reg::readString(reg::HKEY_LOCAL_MACHINE, kProductKey, QStringLiteral("DefaultPassword"), stored);
  EXPECT_FALSE(stored.contains(QLatin1String("Welcome1")));
  // Needed beside the check above: a failed read would leave the text empty, and an empty text
  // does not contain the password either.
  EXPECT_FALSE(stored.isEmpty());
  EXPECT_EQ(load().DefaultPassword, QStringLiteral("Welcome1!"));

  // A password an earlier version kept in clear is used as it is.
  for (const QString& clear : {QStringLiteral("Welcome1!"), QStringLiteral("abcd"), QString()}) {
    // "abcd" consists of hex digits only and must still be taken as clear text; the empty password
    // stays empty.
    putRaw(QStringLiteral("DefaultPassword"), reg::REG_SZ, text(clear));
    EXPECT_EQ(load().DefaultPassword, clear);
  }
}

}  // namespace
