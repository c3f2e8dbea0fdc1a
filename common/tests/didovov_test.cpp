// The registry class against a small world: the stored form of what it
// writes (golden file), the read forms of every value type, handles, remote
// hives and the growing enumeration arrays.
#include "common/didovov.h"

#include "platform/registry/regdata.h"
#include "platform/registry/regtools.h"
#include "testsupport/testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace reg = platform::registry;

namespace {

constexpr const char* kFixture = R"({
  "local": { "computer": "ADMIN01" },
  "computers": [
    { "name": "ADMIN01", "systemRoot": "C:\\WINNT",
      "registry": { "HKLM\\SOFTWARE\\Vendor\\App": { "Text": "abc", "Count": 1,
                        "Many": { "type": "REG_MULTI_SZ", "value": ["a", "b"] },
                        "Path": { "type": "REG_EXPAND_SZ", "value": "%SystemRoot%\\x" } },
                    "HKLM\\SOFTWARE\\Vendor\\Empty": {},
                    "HKCR\\http\\shell\\open\\command": { "": "browser.exe %1" } } },
    { "name": "SRV1", "services": [ { "name": "RemoteRegistry", "state": 4 } ],
      "registry": { "HKLM\\SOFTWARE\\Remote": { "Role": "server" } } },
    { "name": "DOWN", "reachable": false }
  ]
})";

const QString kApp = QStringLiteral("SOFTWARE\\Vendor\\App");
const QString kNul(QChar(0));

class DidovovTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { test::ensureApplication(); }
  std::unique_ptr<test::World> world_ = test::worldFromJson(kFixture);
};

// The key's values as "name type bytes" lines, the bytes in hex.
QString dump(const QString& path) {
  QStringList names;
  reg::enumValueNames(reg::HKEY_LOCAL_MACHINE, path, names);
  reg::HKEY key = reg::HKEY_NULL;
  reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, path, 0, reg::KEY_READ, key);
  QString out;
  for (const QString& name : names) {
    quint32 type = 0, size = 0;
    reg::RegQueryValueEx(key, name, &type, nullptr, &size);
    QByteArray data(int(size), '\0');
    reg::RegQueryValueEx(key, name, nullptr, &data, &size);
    out += QStringLiteral("%1 %2 %3\n").arg(name, reg::typeName(type), QString::fromLatin1(data.toHex(' ')));
  }
  reg::RegCloseKey(key);
  return out;
}

TEST_F(DidovovTest, WritesTextsWithOneNulAndNumbersAsDwords) {
  const QString key = QStringLiteral("SOFTWARE\\Vendor\\Written");
  ASSERT_EQ(Didovov::CreateNewKey(key, Didovov::HKEY_LOCAL_MACHINE), 1);
  Didovov::SetKeyValue(key, QStringLiteral("Text"), QStringLiteral("ABC"), Didovov::REG_SZ);
  Didovov::SetKeyValue(key, QStringLiteral("Empty"), QString(), Didovov::REG_SZ);
  Didovov::SetKeyValue(key, QStringLiteral("One"), 1, Didovov::REG_DWORD);
  Didovov::SetKeyValue(key, QStringLiteral("Minus"), -1, Didovov::REG_DWORD);
  Didovov::SetKeyValue(key, QStringLiteral("FromText"), QStringLiteral("42"), Didovov::REG_DWORD);
  Didovov::SetKeyValue(key, QStringLiteral("Binary"), QStringLiteral("x"), 3);   // not a type it writes
  QFile golden(test::sourceDir() + QStringLiteral("/common/tests/golden/didovov-written.txt"));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  EXPECT_EQ(dump(key).toStdString(), golden.readAll().toStdString());

  EXPECT_EQ(Didovov::GetKeyValue(key, QStringLiteral("Text")), QStringLiteral("ABC") + kNul);
  EXPECT_EQ(Didovov::DeNullString(Didovov::GetKeyValue(key, QStringLiteral("Text"))), QStringLiteral("ABC"));
  EXPECT_EQ(Didovov::GetKeyValue(key, QStringLiteral("Minus")), QStringLiteral("-1"));
}

TEST_F(DidovovTest, ReadForms) {
  const struct {
    QString key, value, expected;
  } cases[] = {
      {kApp, QStringLiteral("Text"), QStringLiteral("abc") + kNul},
      {kApp, QStringLiteral("Count"), QStringLiteral("1")},
      {kApp, QStringLiteral("Path"), QStringLiteral("%SystemRoot%\\x") + kNul},   // not expanded
      {kApp, QStringLiteral("Many"), QString()},                                    // another type
      {kApp, QStringLiteral("Missing"), QString()},
      {QStringLiteral("SOFTWARE\\Nowhere"), QStringLiteral("Text"), QString()},
      {QString(), QStringLiteral("Text"), QString()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Didovov::GetKeyValue(c.key, c.value), c.expected) << c.value.toStdString();
  EXPECT_EQ(Didovov::DeNullString(Didovov::GetKeyValueHKCR(QStringLiteral("http\\shell\\open\\command"), QString())),
            QStringLiteral("browser.exe %1"));
}

TEST_F(DidovovTest, ThisComputer) {
  EXPECT_EQ(Didovov::FindCompName(), QStringLiteral("ADMIN01"));
  EXPECT_EQ(Didovov::WinDirectory(), QStringLiteral("C:\\WINNT"));
}

TEST_F(DidovovTest, DeNullStripsOnlyANul) {
  const struct {
    QString in, out;
  } cases[] = {
      {QStringLiteral("ABC") + kNul, QStringLiteral("ABC")},
      {QStringLiteral("CORP") + kNul + kNul, QStringLiteral("CORP") + kNul},
      {QStringLiteral("ABC"), QStringLiteral("ABC")},   // written by another program without a NUL
      {QStringLiteral("1"), QStringLiteral("1")},
      {QString(), QString()},
  };
  for (const auto& c : cases) EXPECT_EQ(Didovov::DeNullString(c.in), c.out);
}

TEST_F(DidovovTest, SetKeyValueNeverCreatesTheKey) {
  const QString missing = QStringLiteral("SOFTWARE\\Vendor\\NotThere");
  Didovov::SetKeyValue(missing, QStringLiteral("X"), QStringLiteral("y"), Didovov::REG_SZ);
  EXPECT_FALSE(reg::keyExists(reg::HKEY_LOCAL_MACHINE, missing));
  EXPECT_EQ(Didovov::SetRemoteKeyValue(missing, QStringLiteral("X"), 1, Didovov::REG_DWORD, Didovov::HKEY_LOCAL_MACHINE), 0);
  EXPECT_EQ(Didovov::SetRemoteKeyValue(kApp, QStringLiteral("X"), 7, Didovov::REG_DWORD, Didovov::HKEY_LOCAL_MACHINE), 1);
  EXPECT_EQ(Didovov::GetKeyValue(kApp, QStringLiteral("X")), QStringLiteral("7"));
}

TEST_F(DidovovTest, QueryValueExLeavesTheVariableOnFailure) {
  const Didovov::Handle key = Didovov::OpenKey(kApp, Didovov::HKEY_LOCAL_MACHINE);
  ASSERT_NE(key, 0u);
  QVariant value = QStringLiteral("before");
  EXPECT_EQ(Didovov::QueryValueEx(key, QStringLiteral("Many"), value), -1);
  EXPECT_EQ(value, QVariant(QStringLiteral("before")));
  EXPECT_EQ(Didovov::QueryValueEx(key, QStringLiteral("Missing"), value), qint32(platform::ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(value, QVariant(QStringLiteral("before")));
  EXPECT_EQ(Didovov::QueryValueEx(key, QStringLiteral("Count"), value), 0);
  EXPECT_EQ(value, QVariant(qint32(1)));
  EXPECT_EQ(Didovov::SetValueEx(key, QStringLiteral("Q"), 11, 5), 0);
  Didovov::CloseKeyHandle(key);
}

TEST_F(DidovovTest, RemoteHivesAndDeletes) {
  QString server = QStringLiteral("SRV1");
  const Didovov::Handle hive = Didovov::OpenRemoteReg(server, Didovov::HKEY_LOCAL_MACHINE);
  EXPECT_EQ(server, QStringLiteral("\\\\SRV1"));
  ASSERT_NE(hive, 0u);
  EXPECT_EQ(Didovov::DeNullString(Didovov::GetRemoteKeyValue(QStringLiteral("SOFTWARE\\Remote"), QStringLiteral("Role"),
                                                             QString::number(hive))),
            QStringLiteral("server"));
  EXPECT_EQ(Didovov::CreateNewRemoteKey(QStringLiteral("SOFTWARE\\Remote\\New"), hive), 1);
  EXPECT_EQ(Didovov::DeleteRemoteKeyValue(QStringLiteral("SOFTWARE\\Remote"), QStringLiteral("Role"), hive), 1);
  EXPECT_EQ(Didovov::DeleteRemoteKeyValue(QStringLiteral("SOFTWARE\\Remote"), QStringLiteral("Role"), hive), 0);
  EXPECT_EQ(Didovov::GetRemoteKeyValue(QStringLiteral("SOFTWARE\\Remote"), QStringLiteral("Role"), QStringLiteral("x")),
            QString());
  Didovov::CloseKeyHandle(hive);

  QString down = QStringLiteral("\\\\DOWN");
  EXPECT_EQ(Didovov::OpenRemoteReg(down, Didovov::HKEY_LOCAL_MACHINE), 0u);
  EXPECT_EQ(down, QStringLiteral("\\\\DOWN"));
  EXPECT_EQ(Didovov::DeleteKeyValue(kApp, QStringLiteral("Text")), 1);
  EXPECT_EQ(Didovov::DeleteKey(QStringLiteral("SOFTWARE\\Vendor"), Didovov::HKEY_LOCAL_MACHINE), 0);   // has subkeys
  EXPECT_EQ(Didovov::DeleteKey(QStringLiteral("SOFTWARE\\Vendor\\Empty"), Didovov::HKEY_LOCAL_MACHINE), 1);
}

TEST_F(DidovovTest, EnumSubkeysGrowsInStepsOf201) {
  const QString parent = QStringLiteral("SOFTWARE\\Many");
  for (int i = 0; i < 450; ++i)
    reg::createKey(reg::HKEY_LOCAL_MACHINE, parent + QStringLiteral("\\K%1").arg(i, 3, 10, QLatin1Char('0')));
  const Didovov::Handle key = Didovov::OpenKey(parent, Didovov::HKEY_LOCAL_MACHINE);
  QStringList names;
  qint32 count = -1;
  Didovov::EnumSubkeys(names, count, key);
  EXPECT_EQ(count, 450);
  EXPECT_EQ(names.size(), 603);   // upper bound 602
  EXPECT_EQ(names.at(0), QStringLiteral("K000"));
  EXPECT_EQ(names.at(449), QStringLiteral("K449"));
  Didovov::CloseKeyHandle(key);

  Didovov::EnumSubkeys(names, count, 0x1234);   // not a handle
  EXPECT_EQ(count, 0);
}

TEST_F(DidovovTest, EnumSubValuesKeepsTextsOnly) {
  const Didovov::Handle key = Didovov::OpenKey(kApp, Didovov::HKEY_LOCAL_MACHINE);
  const QString longName(300, QLatin1Char('n'));
  const QString longText(1000, QLatin1Char('t'));
  Didovov::SetValueEx(key, longName, Didovov::REG_SZ, longText);
  QStringList names, data;
  qint32 count = -1;
  Didovov::EnumSubValues(names, data, count, key);
  ASSERT_EQ(count, 3);   // Text, Path and the long one; the number and the multi-string are skipped
  const QStringList found = names.mid(0, 3);
  ASSERT_TRUE(found.contains(QStringLiteral("Text")) && found.contains(QStringLiteral("Path")) &&
              found.contains(longName));
  EXPECT_EQ(data.at(found.indexOf(QStringLiteral("Text"))), QStringLiteral("abc") + kNul);
  EXPECT_EQ(data.at(found.indexOf(longName)), longText + kNul);   // read whole
  EXPECT_EQ(names.size(), 201);
  Didovov::CloseKeyHandle(key);
}

}  // namespace
