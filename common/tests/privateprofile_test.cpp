// The INI class on real files: what it writes (golden file), what it reads
// back from hand-made and damaged files, and the names and values it refuses.
#include "common/privateprofile.h"

#include "testsupport/testsupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PrivateProfileTest : public ::testing::Test {
protected:
  PrivateProfileTest() { ini_.INIFileName = dir_.filePath(QStringLiteral("domains.dat")); }

  void writeFile(const QByteArray& content) {
    QFile file(ini_.INIFileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  QByteArray fileContent() const {
    QFile file(ini_.INIFileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir_;
  PrivateProfile ini_;
};

TEST_F(PrivateProfileTest, WritesTheGoldenFile) {
  ASSERT_TRUE(ini_.CreateINIFile());
  EXPECT_TRUE(ini_.WriteString(QStringLiteral("General"), QStringLiteral("DomainTotal"), QStringLiteral("2")));
  EXPECT_TRUE(ini_.WriteString(QStringLiteral("General"), QStringLiteral("UseCaching"), QStringLiteral("1")));
  EXPECT_TRUE(ini_.WriteString(QStringLiteral("Domain1"), QStringLiteral("NetBIOSName"), QStringLiteral("CORP")));
  EXPECT_TRUE(ini_.WriteString(QStringLiteral("Domain1"), QStringLiteral("DNSName"), QStringLiteral("corp.test")));
  EXPECT_TRUE(ini_.WriteString(QStringLiteral("Domain2"), QStringLiteral("NetBIOSName"), QStringLiteral("Caf\u00e9")));
  // Updates in place, case-insensitive names, a new key at the end of its section.
  EXPECT_TRUE(ini_.WriteString(QStringLiteral("general"), QStringLiteral("DOMAINTOTAL"), QStringLiteral("3")));
  EXPECT_TRUE(ini_.WriteString(QStringLiteral("Domain1"), QStringLiteral("Mode"), QStringLiteral("16")));
  EXPECT_TRUE(ini_.WriteString(QStringLiteral("Domain2"), QStringLiteral("PDCName"), QString()));
  QFile golden(test::sourceDir() + QStringLiteral("/common/tests/golden/privateprofile-written.ini"));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  EXPECT_EQ(fileContent().toStdString(), golden.readAll().toStdString());

  QString value;
  EXPECT_TRUE(ini_.GetStringValue(QStringLiteral("DOMAIN2"), QStringLiteral("netbiosname"), value));
  EXPECT_EQ(value, QStringLiteral("Caf\u00e9"));
  EXPECT_FALSE(ini_.GetStringValue(QStringLiteral("Domain2"), QStringLiteral("PDCName"), value));   // empty
  EXPECT_EQ(value, QString());
}

TEST_F(PrivateProfileTest, ReadsHandMadeAndDamagedFiles) {
  const QByteArray longValue(10000, 'v');
  writeFile("; comment line\n"
            "stray line without equals\n"
            "[General]\r\n"
            "  DomainTotal = 12abc  \r\n"
            "Negative=-7\n"
            "Huge=99999999999\n"
            "Word=abc\n"
            "Quoted=\"a b\"\n"
            "Empty=\n"
            "Long=" + longValue + "\n"
            "[General]\n"
            "Later=ignored\n"
            "[Broken\n"
            "Key=in broken\n");
  const struct {
    const char* section;
    const char* key;
    bool found;
    QString value;
  } strings[] = {
      {"General", "DomainTotal", true, QStringLiteral("12abc")},
      {"General", "Quoted", true, QStringLiteral("a b")},
      {"General", "Empty", false, QString()},
      {"General", "Missing", false, QString()},
      {"General", "Long", true, QString::fromLatin1(longValue)},   // read whole, however long
      {"General", "Later", false, QString()},                      // a second section of the same name
      {"Broken", "Key", true, QStringLiteral("in broken")},
      {"Nowhere", "Key", false, QString()},
  };
  for (const auto& c : strings) {
    QString value = QStringLiteral("old");
    EXPECT_EQ(ini_.GetStringValue(QString::fromLatin1(c.section), QString::fromLatin1(c.key), value), c.found) << c.key;
    EXPECT_EQ(value, c.value) << c.key;
  }
  const struct {
    const char* key;
    qint32 expected;
  } numbers[] = {
      {"DomainTotal", 12}, {"Negative", -7}, {"Huge", 55}, {"Word", 0}, {"Empty", 55}, {"Missing", 55}, {"Long", 0},
  };
  for (const auto& c : numbers) {
    qint32 value = 55;
    EXPECT_TRUE(ini_.GetIntValue(QStringLiteral("General"), QString::fromLatin1(c.key), value));
    EXPECT_EQ(value, c.expected) << c.key;
  }
}

TEST_F(PrivateProfileTest, ValuesOfEveryLength) {
  for (const int length : {1, 509, 510, 511, 512, 2000}) {
    const QString text(length, QLatin1Char('x'));
    ASSERT_TRUE(ini_.WriteString(QStringLiteral("S"), QStringLiteral("K"), text));
    QString value;
    EXPECT_TRUE(ini_.GetStringValue(QStringLiteral("S"), QStringLiteral("K"), value)) << length;
    EXPECT_EQ(value.size(), length);
  }
}

TEST_F(PrivateProfileTest, RefusesWhatWouldChangeTheFilesShape) {
  ASSERT_TRUE(ini_.WriteString(QStringLiteral("General"), QStringLiteral("NumComputers"), QStringLiteral("1")));
  const QByteArray before = fileContent();
  const struct {
    QString section, key, value;
  } cases[] = {
      {QStringLiteral("General"), QStringLiteral("A"), QStringLiteral("1\n[Evil]\nX=2")},
      {QStringLiteral("General"), QStringLiteral("A\r\nB"), QStringLiteral("1")},
      {QStringLiteral("Gen]eral"), QStringLiteral("A"), QStringLiteral("1")},
      {QStringLiteral("General"), QStringLiteral("A=B"), QStringLiteral("1")},
      {QStringLiteral("General"), QStringLiteral("[A"), QStringLiteral("1")},
      {QStringLiteral("General"), QStringLiteral("  "), QStringLiteral("1")},
  };
  for (const auto& c : cases) EXPECT_FALSE(ini_.WriteString(c.section, c.key, c.value)) << c.key.toStdString();
  EXPECT_EQ(fileContent(), before);
}

TEST_F(PrivateProfileTest, CreateAndMissingFiles) {
  QString value = QStringLiteral("old");
  EXPECT_FALSE(ini_.GetStringValue(QStringLiteral("General"), QStringLiteral("X"), value));
  EXPECT_EQ(value, QString());
  qint32 number = 9;
  EXPECT_TRUE(ini_.GetIntValue(QStringLiteral("General"), QStringLiteral("X"), number));
  EXPECT_EQ(number, 9);

  writeFile("[General]\nX=1\n");
  EXPECT_TRUE(ini_.CreateINIFile());
  EXPECT_EQ(fileContent().size(), 0);

  PrivateProfile nowhere;
  nowhere.INIFileName = dir_.filePath(QStringLiteral("no/such/folder/cc.dat"));
  EXPECT_FALSE(nowhere.CreateINIFile());
  EXPECT_FALSE(nowhere.WriteString(QStringLiteral("General"), QStringLiteral("X"), QStringLiteral("1")));
}

}  // namespace
