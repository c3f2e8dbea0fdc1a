// FormatMessage's insertion and escape rules, message tables, and message
// files loaded from the computers of the world.
#include "platform/eventlog/messagefile.h"
#include "testsupport/testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::eventlog;

namespace {

constexpr quint32 kFromString = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY;
// Gives a table's text with its inserts left alone and its line breaks folded to spaces: "seven
// %1\r\n" comes out as "seven %1 ".
constexpr quint32 kRawFromModule = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_HMODULE |
                                   FORMAT_MESSAGE_ARGUMENT_ARRAY | FORMAT_MESSAGE_MAX_WIDTH_MASK;

}  // namespace

TEST(FormatMessage, InsertionsAndEscapes) {
  // Each argument is text, and a numeric conversion reads the number from it: "0x1F" gives 31
  // under !u! and 1f under !x!. There are eleven so that %10 and %11 can be told from %1 followed
  // by a digit.
  const QStringList args = {QStringLiteral("alpha"), QStringLiteral("42"), QStringLiteral("0x1F"), QStringLiteral("-7"),
                            QStringLiteral("x"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                            QStringLiteral("9"), QStringLiteral("ten"), QStringLiteral("eleven")};
  // With the width mask a line break in the text turns into a space, while %n still gives a hard
  // break. Width and precision follow printf: !05d! pads 42 to 00042 and -7 to -0007, and !.3s!
  // cuts alpha to alp.
  struct Case { const char* text; quint32 flags; const char* want; } cases[] = {
      {"plain", kFromString, "plain"},
      {"%1 and %2", kFromString, "alpha and 42"},
      {"%10%11", kFromString, "teneleven"},
      {"%1!s! %2!d! %3!x! %3!X! %3!u!", kFromString, "alpha 42 1f 1F 31"},
      {"[%2!5d!] [%2!-5d!] [%2!05d!] [%4!05d!]", kFromString, "[   42] [42   ] [00042] [-0007]"},
      {"[%1!8s!] [%1!-8s!] [%1!.3s!]", kFromString, "[   alpha] [alpha   ] [alp]"},
      {"[%3!08lX!] [%2!lu!] [%3!#x!]", kFromString, "[0000001F] [42] [0x1f]"},
      {"a%nb", kFromString, "a\r\nb"},
      {"a%tb%rc%bd% e", kFromString, "a\tb\rc d e"},
      {"100%% done%. %!", kFromString, "100% done. !"},
      {"end%0 ignored", kFromString, "end"},
      {"line one\r\nline two\r\n", kFromString, "line one\r\nline two\r\n"},
      {"line one\r\nline two\r\n", kFromString | FORMAT_MESSAGE_MAX_WIDTH_MASK, "line one line two "},
      {"hard%nbreak\r\n", kFromString | FORMAT_MESSAGE_MAX_WIDTH_MASK, "hard\r\nbreak "},
      {"%1 stays %2!d!", kFromString | FORMAT_MESSAGE_IGNORE_INSERTS, "%1 stays %2!d!"},
      {"%q unknown", kFromString, "q unknown"},
      {"trailing %", kFromString, "trailing "},
      {"%1%", kFromString, "alpha"},
  };
  for (const Case& c : cases) {
    QString out;
    ASSERT_EQ(FormatMessage(c.flags, QString::fromUtf8(c.text), {}, 0, LANG_USER_DEFAULT, &args, out), ERROR_SUCCESS) << c.text;
    EXPECT_EQ(out, QString::fromUtf8(c.want)) << c.text;
  }
}

TEST(FormatMessage, Failures) {
  const QStringList two = {QStringLiteral("a"), QStringLiteral("b")};
  // A value set beforehand shows that the two failed calls below leave the output untouched.
  QString out = QStringLiteral("kept");
  EXPECT_EQ(FormatMessage(kFromString, QStringLiteral("%3"), {}, 0, 0, &two, out), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(FormatMessage(kFromString, QStringLiteral("%1"), {}, 0, 0, nullptr, out), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(out, QStringLiteral("kept"));
  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_HMODULE, {}, {}, 1, 0, nullptr, out), ERROR_INVALID_PARAMETER);
  // The last argument counts the terminating null: five characters need room for six, so 5 is too
  // small, while four characters just fit.
  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_STRING, QStringLiteral("12345"), {}, 0, 0, nullptr, out, 5), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_STRING, QStringLiteral("1234"), {}, 0, 0, nullptr, out, 5), ERROR_SUCCESS);
  auto table = std::make_shared<MessageTable>();
  ASSERT_TRUE(table->parse(MessageTable::build({{7, QStringLiteral("seven %1\r\n")}})));
  EXPECT_EQ(FormatMessage(kRawFromModule, {}, table, 8, 0, nullptr, out), ERROR_MR_MID_NOT_FOUND);
  EXPECT_EQ(FormatMessage(kRawFromModule, {}, table, 7, 0, nullptr, out), ERROR_SUCCESS);
  EXPECT_EQ(out, QStringLiteral("seven %1 "));
}

// Parameters 1053 and 0 are known; the others are not.
TEST(FormatMessage, ParameterReferences) {
  // An unknown number gives no value, which leaves the reference in the text as it was written.
  const auto known = [](quint32 n) -> std::optional<QString> {
    if (n == 1053) return QStringLiteral("timed out");
    if (n == 0) return QStringLiteral("zero");
    return std::nullopt;
  };
  // The limit is how many references to expand, -1 for no bound; the text ends where the next one
  // would begin, so limit 1 turns "a %%1053 b %%1053 c" into "a timed out b ". In "%%%1053" the
  // first two signs have no digit after them and read as parameter 0, leaving "%1053" as plain
  // text.
  struct Case { const char* text; qsizetype limit; const char* want; } cases[] = {
      {"no references", -1, "no references"},
      {"error: %%1053", -1, "error: timed out"},
      {"%%1053%%1053.", -1, "timed outtimed out."},
      {"%%7 stays, %%1053 does not", -1, "%%7 stays, timed out does not"},
      {"bare %% is parameter 0", -1, "bare zero is parameter 0"},
      {"%%01053 reads its digits as one number", -1, "timed out reads its digits as one number"},
      {"%%99999999999 clamps and stays", -1, "%%99999999999 clamps and stays"},
      {"%%%1053", -1, "zero%1053"},
      {"a %%1053 b %%1053 c", 1, "a timed out b "},
      {"a %%1053 b", 0, "a "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExpandParameterReferences(QString::fromUtf8(c.text), known, c.limit), QString::fromUtf8(c.want)) << c.text;
}

TEST(MessageTable, BuildsAndParses) {
  // Ids 1 and 2 are adjacent and the rest lie apart, so the table has gaps; 3 falls in one. The
  // empty text still counts as an entry, and 0xFFFFFFFF is the largest id, where a 32-bit counter
  // would wrap to 0.
  const std::map<quint32, QString> texts = {{1, QStringLiteral("one")}, {2, QStringLiteral("two")}, {0x40000010, QStringLiteral("ünï %1")},
                                            {0xC0000011, QString()}, {0xFFFFFFFF, QStringLiteral("last")}};
  MessageTable t;
  ASSERT_TRUE(t.parse(MessageTable::build(texts)));
  EXPECT_EQ(t.size(), 5);
  for (const auto& [id, text] : texts) EXPECT_EQ(t.text(id), text) << id;
  EXPECT_FALSE(t.contains(3));
}

TEST(MessageTable, RefusesDamage) {
  const QByteArray good = MessageTable::build({{1, QStringLiteral("one")}, {2, QStringLiteral("two")}});
  MessageTable t;
  // Offsets into the built table: the block count at 0, then the first block's low id at 4, high
  // id at 8 and entry offset at 12. Setting the high id to 0 puts it below the low id 1.
  struct Case { const char* what; qsizetype at; quint32 value; } cases[] = {
      {"too many blocks", 0, 1000}, {"high below low", 8, 0}, {"entries outside", 12, 0xFFFFFF00u},
      {"huge range", 8, 0xFFFFFFF0u}};
  for (const Case& c : cases) {
    QByteArray bad = good;
    qToLittleEndian<quint32>(c.value, bad.data() + c.at);
    EXPECT_FALSE(t.parse(bad)) << c.what;
    EXPECT_EQ(t.size(), 0);
  }
  EXPECT_FALSE(t.parse(good.left(good.size() - 4)));
  EXPECT_FALSE(t.parse(QByteArray("\x01", 1)));
  QByteArray zeroLength = good;
  // Byte 16 holds the first entry's length; a zero there would keep a walk over the entries from
  // ever moving on.
  qToLittleEndian<quint16>(0, zeroLength.data() + 16);
  EXPECT_FALSE(t.parse(zeroLength));
}

TEST(MessageFiles, LoadFromTheComputersOfTheWorld) {
  const QString table = QString::fromLatin1(MessageTable::build({{100, QStringLiteral("hello %1")}}).toBase64());
  auto file = [&](const char* path) { return QJsonObject{{"path", QString::fromLatin1(path)}, {"data", QJsonObject{{"base64", table}}}}; };
  // SRV1 has its system root at C:\WINNT, so its ADMIN$ share stands for that folder; ADMIN01
  // names none, and %SystemRoot% there resolves to C:\WINDOWS.
  const QJsonObject fixture{
      {"local", QJsonObject{{"computer", "ADMIN01"}}},
      {"computers", QJsonArray{
           QJsonObject{{"name", "ADMIN01"}, {"files", QJsonArray{file("C:\\WINDOWS\\system32\\local.dll")}}},
           QJsonObject{{"name", "SRV1"}, {"systemRoot", "C:\\WINNT"},
                       {"files", QJsonArray{file("C:\\WINNT\\System32\\netmsg.dll"), file("D:\\Apps\\app.dll"),
                                            QJsonObject{{"path", "C:\\WINNT\\bad.dll"}, {"data", "not a table"}}}}},
           QJsonObject{{"name", "DOWN"}, {"reachable", false}}}}};
  test::World world(fixture);
  // Letter case and a doubled backslash make no difference to the lookup. The Public share, a
  // computer that is down and one that is unknown all end as a missing module; a file that is
  // there but holds no table gives ERROR_BAD_FORMAT instead.
  struct Case { const char* path; Status want; } cases[] = {
      {"C:\\WINDOWS\\system32\\local.dll", ERROR_SUCCESS},
      {"%SystemRoot%\\system32\\local.dll", ERROR_SUCCESS},
      {"\\\\SRV1\\ADMIN$\\\\System32\\netmsg.dll", ERROR_SUCCESS},
      {"\\\\SRV1\\C$\\WINNT\\System32\\NETMSG.DLL", ERROR_SUCCESS},
      {"\\\\SRV1\\D$\\Apps\\app.dll", ERROR_SUCCESS},
      {"\\\\SRV1\\ADMIN$\\missing.dll", ERROR_MOD_NOT_FOUND},
      {"\\\\SRV1\\Public\\app.dll", ERROR_MOD_NOT_FOUND},
      {"\\\\SRV1\\C$\\WINNT\\bad.dll", ERROR_BAD_FORMAT},
      {"\\\\DOWN\\ADMIN$\\x.dll", ERROR_MOD_NOT_FOUND},
      {"\\\\NOSUCH\\C$\\x.dll", ERROR_MOD_NOT_FOUND},
      {"relative.dll", ERROR_MOD_NOT_FOUND},
      {"", ERROR_MOD_NOT_FOUND},
  };
  for (const Case& c : cases) {
    MessageModule m;
    EXPECT_EQ(LoadLibraryEx(QString::fromLatin1(c.path), LOAD_LIBRARY_AS_DATAFILE, m), c.want) << c.path;
    EXPECT_EQ(bool(m), c.want == ERROR_SUCCESS) << c.path;
    if (m) {
      EXPECT_EQ(m->text(100), QStringLiteral("hello %1"));
    }
    // Called after failed loads too, so an empty module has to be accepted; a loaded one is
    // emptied through the reference.
    FreeLibrary(m);
    EXPECT_FALSE(m);
  }
  MessageModule m;
  EXPECT_EQ(LoadLibraryEx(QStringLiteral("C:\\WINDOWS\\system32\\local.dll"), 0, m), ERROR_INVALID_PARAMETER);
}
