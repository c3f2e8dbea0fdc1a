// The domain cache file: its exact bytes, and reading damaged, incomplete,
// duplicated and oversized files.
#include "console/directory/domainsfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened comes back as an empty array, just like an empty file, so a golden
// file that is missing shows up as a byte mismatch.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The QFile closes when the helper returns, so the bytes are on disk before a test reads the path
// again. A failed ASSERT_TRUE leaves only this helper: the calling test is marked as failed but
// goes on.
void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// One row with every field set, one NT 4 domain without DNS and distinguished names, and one
// without a mode, so the golden file also settles how empty fields and DomainModeCode::None are
// written.
const std::vector<DomainRow> kRows = {
    {"CORP", "\\\\CORPDC1", "corp.harrowgate.test", "DC=corp,DC=harrowgate,DC=test", DomainModeCode::Win2003},
    {"LEGACY", "\\\\NTPDC01", "", "", DomainModeCode::NT4},
    {"NEWCO", "\\\\NEWDC", "newco.test", "DC=newco,DC=test", DomainModeCode::None},
};

// gtest builds a new fixture for each test, so each starts with an empty temporary directory of
// its own, and path() names a file that does not exist until the test writes it.
class DomainsFile : public ::testing::Test {
protected:
  QString path() const { return dir_.filePath("domains.dat"); }
  QTemporaryDir dir_;
};

}  // namespace

TEST(DomainModeTexts, CodesAndTextsGoBothWays) {
  struct Case { qint32 code; const char* text; } cases[] = {
      {1, "NT 4.0"}, {2, "2000 Mixed"}, {4, "2000 Native"}, {8, "2003 Interim"}, {16, "2003 Full"}, {32, "2008 or Later"}};
  for (const Case& c : cases) {
    EXPECT_EQ(domainModeText(c.code), c.text);
    // The text goes in upper case, such as "2000 MIXED" for code 2, because the lookup has to
    // ignore case.
    EXPECT_EQ(domainModeCodeOfText(QString::fromLatin1(c.text).toUpper()), c.code) << c.text;
  }
  // 3 and 5 are sums of named codes (1+2 and 1+4). They must give no text, which shows that a code
  // is matched as a whole and not bit by bit.
  for (qint32 other : {0, 3, 5, 64, -1}) EXPECT_TRUE(domainModeText(other).isEmpty()) << other;
  EXPECT_EQ(domainModeCodeOfText(""), 0);
  // "NT 4" is only the beginning of "NT 4.0". The text has to match in full, and 0 is the answer
  // for a text that names no mode.
  EXPECT_EQ(domainModeCodeOfText("NT 4"), 0);
}

TEST_F(DomainsFile, WritesTheGoldenBytesAndReadsThemBack) {
  QString error;
  ASSERT_TRUE(writeDomainsFile(path(), 1, kRows, error)) << error.toStdString();
  // The whole files are compared, so the order of sections and keys, the line endings and the
  // spacing all count as part of the format.
  EXPECT_EQ(readAll(path()), readAll(QStringLiteral(DIRECTORY_GOLDEN "/domains.dat")));
  EXPECT_FALSE(QFile::exists(path() + ".new"));

  const DomainsFileContent back = readDomainsFile(path());
  EXPECT_TRUE(back.error.isEmpty());
  EXPECT_EQ(back.DomainTotal, 3);
  EXPECT_EQ(back.UseCaching, 1);
  EXPECT_EQ(back.rows, kRows);
}

TEST_F(DomainsFile, ARewriteLeavesNoKeyOfTheOldFileBehind) {
  QString error;
  ASSERT_TRUE(writeDomainsFile(path(), 1, kRows, error));
  // This row has neither the text CORP nor a mode, so finding "CORP" or "Mode=" in the bytes
  // afterwards could only mean that something of the first file survived.
  const std::vector<DomainRow> fewer = {{"NEWCO", "\\\\NEWDC", "", "", DomainModeCode::None}};
  ASSERT_TRUE(writeDomainsFile(path(), 0, fewer, error));
  const QByteArray bytes = readAll(path());
  EXPECT_FALSE(bytes.contains("CORP")) << bytes.toStdString();
  EXPECT_FALSE(bytes.contains("Mode=")) << bytes.toStdString();
  const DomainsFileContent back = readDomainsFile(path());
  EXPECT_EQ(back.rows, fewer);
  EXPECT_EQ(back.UseCaching, 0);
}

// A Mode this program has no name for (a later level, a damaged value) goes
// back into the file as it came out of it.
TEST_F(DomainsFile, AnUnknownModeIsWrittenBackAsRead) {
  // 64 lies above the highest named code, 3 between two of them and -1 below zero. The number
  // itself has to be carried: by way of its text all three would turn into 0, since domainModeText
  // gives an empty text for them.
  for (const qint32 mode : {64, 3, -1}) {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("[General]\nDomainTotal=1\nUseCaching=1\n[Domain1]\nNetBIOSName=NEXT\nMode=%1\n").arg(mode).toUtf8());
    // QFile buffers its writes and f lives until the end of the loop body, so without this close
    // the reader could find an empty file.
    f.close();
    const DomainsFileContent read = readDomainsFile(path());
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.rows[0].Mode, mode);
    QString error;
    ASSERT_TRUE(writeDomainsFile(path(), read.UseCaching, read.rows, error)) << error.toStdString();
    EXPECT_EQ(readDomainsFile(path()).rows, read.rows) << mode;
  }
}

TEST_F(DomainsFile, AFailedWriteLeavesTheOldFileWhole) {
  QString error;
  ASSERT_TRUE(writeDomainsFile(path(), 1, kRows, error));
  const QByteArray before = readAll(path());
  std::vector<DomainRow> broken = kRows;
  // The bad value sits in the second row, behind a valid one, so the old file must survive even
  // when part of the rows could be written. A line break would split the value over two lines of a
  // format that has one key on each line.
  broken[1].DNSName = "two\nlines";
  EXPECT_FALSE(writeDomainsFile(path(), 1, broken, error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(readAll(path()), before);
  EXPECT_FALSE(QFile::exists(path() + ".new"));
  // The parent folder does not exist here, and that too is reported through the return value.
  EXPECT_FALSE(writeDomainsFile(dir_.filePath("no/such/folder/domains.dat"), 1, kRows, error));
}

TEST_F(DomainsFile, AMissingFileReadsAsNoDomainsAndCachingOff) {
  const DomainsFileContent c = readDomainsFile(path());
  EXPECT_EQ(c.DomainTotal, 0);
  EXPECT_EQ(c.UseCaching, 0);
  EXPECT_TRUE(c.rows.empty());
  // The empty error sets a missing file apart from a damaged one: the configuration dialog shows a
  // message when the reader gives a reason, and a first start must not cause one.
  EXPECT_TRUE(c.error.isEmpty());
}

TEST_F(DomainsFile, DamagedFilesReadWhatTheyCan) {
  // In the first case the blanks around CORP and the quotes around the controller are dropped, and
  // "16junk" gives 16 from its leading digits. With the total of 2147483647 and no sections, row 1
  // has an empty name and row 2 would have the same one, so reading stops as for a duplicate after
  // one row. A value of 600 characters is dropped whole, not cut, and the name in its section is
  // kept.
  struct Case {
    const char* name;
    QByteArray bytes;
    qint32 total;
    std::vector<DomainRow> rows;
  } cases[] = {
      {"garbage lines and a binary tail",
       "\xff\xfe garbage\r\n[General]\r\nDomainTotal=1\r\nnonsense line\r\nUseCaching=1\r\n[Domain1]\r\n"
       "NetBIOSName = CORP \r\nPDCName=\"\\\\DC1\"\r\nMode=16junk\r\n\x01\x02\x03",
       1,
       {{"CORP", "\\\\DC1", "", "", 16}}},
      {"no general section", "[Domain1]\nNetBIOSName=CORP\n", 0, {}},
      {"non-numeric total", "[General]\nDomainTotal=many\nUseCaching=1\n", 0, {}},
      {"negative total", "[General]\nDomainTotal=-5\n", 0, {}},
      {"total beyond 32 bits", "[General]\nDomainTotal=99999999999\n", 0, {}},
      {"sections missing: the first reads empty, the second repeats its name",
       "[General]\nDomainTotal=2147483647\nUseCaching=1\n", 2147483647, {{"", "", "", "", 0}}},
      {"a value too long for the buffer reads empty",
       "[General]\nDomainTotal=1\n[Domain1]\nNetBIOSName=CORP\nDNSName=" + QByteArray(600, 'x') + "\n", 1,
       {{"CORP", "", "", "", 0}}},
  };
  for (const Case& c : cases) {
    writeAll(path(), c.bytes);
    const DomainsFileContent got = readDomainsFile(path());
    // DomainTotal is the number parsed from the file, not the count of rows read, so it can be
    // 2147483647 beside a single row.
    EXPECT_EQ(got.DomainTotal, c.total) << c.name;
    EXPECT_EQ(got.rows, c.rows) << c.name;
  }
}

TEST_F(DomainsFile, ASectionWithoutModeHasNoModeOfItsOwnOrOfItsNeighbour) {
  // Mode stands in the middle section, so a value carried over from one section to another would
  // show as 4 in the first or the last row.
  writeAll(path(),
           "[General]\nDomainTotal=3\nUseCaching=1\n"
           "[Domain1]\nNetBIOSName=A\nPDCName=\\\\A1\n"
           "[Domain2]\nNetBIOSName=B\nPDCName=\\\\B1\nMode=4\n"
           "[Domain3]\nNetBIOSName=C\nPDCName=\\\\C1\n");
  const DomainsFileContent got = readDomainsFile(path());
  ASSERT_EQ(got.rows.size(), 3u);
  EXPECT_EQ(got.rows[0].Mode, 0);
  EXPECT_EQ(got.rows[1].Mode, 4);
  EXPECT_EQ(got.rows[2].Mode, 0);
}

// Names are compared without regard to case, so Domain2 repeats Domain1. Reading stops there
// instead of skipping it: OTHER is a good entry, yet it is not listed.
TEST_F(DomainsFile, ADuplicateNameEndsTheReadingWithAReason) {
  writeAll(path(),
           "[General]\nDomainTotal=3\nUseCaching=1\n"
           "[Domain1]\nNetBIOSName=CORP\nPDCName=\\\\DC1\n"
           "[Domain2]\nNetBIOSName=corp\nPDCName=\\\\DC2\n"
           "[Domain3]\nNetBIOSName=OTHER\nPDCName=\\\\DC3\n");
  const DomainsFileContent got = readDomainsFile(path());
  ASSERT_EQ(got.rows.size(), 1u);
  EXPECT_EQ(got.rows[0].NetBIOSName, "CORP");
  // contains() is case-sensitive, so this asks for the spelling of the second entry, the one that
  // ended the reading.
  EXPECT_TRUE(got.error.contains("corp")) << got.error.toStdString();
}

TEST_F(DomainsFile, HugeFilesAreRefusedOrCutWithoutStalling) {
  // Over the size limit: not read at all.
  writeAll(path(), "[General]\nDomainTotal=1\nUseCaching=1\n[Domain1]\nNetBIOSName=CORP\n" +
                       QByteArray(kMaxDomainsFileBytes, ';'));
  DomainsFileContent got = readDomainsFile(path());
  EXPECT_TRUE(got.rows.empty());
  EXPECT_TRUE(got.error.contains("too large")) << got.error.toStdString();

  // More sections than are ever read: the first ones are, the rest are not.
  QByteArray many = "[General]\nDomainTotal=" + QByteArray::number(kMaxDomainSections + 5) + "\nUseCaching=1\n";
  // The sections are named D1, D2 and so on, so the last row's name proves that the rows are the
  // first kMaxDomainSections ones and not some others.
  for (int n = 1; n <= kMaxDomainSections + 5; ++n)
    many += "[Domain" + QByteArray::number(n) + "]\nNetBIOSName=D" + QByteArray::number(n) + "\n";
  writeAll(path(), many);
  got = readDomainsFile(path());
  EXPECT_EQ(got.rows.size(), size_t(kMaxDomainSections));
  EXPECT_EQ(got.rows.back().NetBIOSName, "D" + QString::number(kMaxDomainSections));
  // Rows and an error come back together: the error is how a caller learns that the list is cut
  // short.
  EXPECT_FALSE(got.error.isEmpty());
}
