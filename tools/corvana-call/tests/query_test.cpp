// corvana-call --query: one directory query, one JSON line per row.
#include "platform/world/db.h"
#include "platform/world/internal.h"
#include "testsupport/testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray golden(const char* name) {
  QFile f(QStringLiteral(GOLDEN_DIR "/") + QString::fromUtf8(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing golden file>");
}

// The command text goes as a single argument, spaces and semicolons included; main() answers 2
// when another word follows it.
test::Outcome query(const test::World& world, const QString& text) {
  return test::runProgram(QStringLiteral(CORVANA_CALL), {QStringLiteral("--world"), world.path(), QStringLiteral("--query"), text});
}

}  // namespace

TEST(CallQuery, PrintsEachRowAsAJsonLine) {
  const auto world = test::worldFrom(QStringLiteral("directory-search.json"));
  const test::Outcome r = query(*world, QStringLiteral("<LDAP://DC1/OU=Staff,DC=corp,DC=example,DC=test>;"
                                                       "(&(objectCategory=person)(objectClass=user));"
                                                       "name,ADsPath,sAMAccountName,objectClass,mail,userAccountControl;subtree"));
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // The whole output is compared, so the order of the rows counts as well as that of the
  // attributes within a row.
  EXPECT_EQ(r.out, golden("query-users.jsonl"));
}

// The command text comes from the command line as UTF-8, letters beyond ASCII included.
TEST(CallQuery, ReadsACommandTextBeyondAscii) {
  const auto world = test::worldFrom(QStringLiteral("directory-search.json"));
  // With --query there is no application object, and main() decodes the arguments itself with
  // fromLocal8Bit(). Ä is two bytes in UTF-8; read as two characters, it would make the filter
  // miss the one row expected here.
  const test::Outcome r = query(*world, QStringLiteral("<LDAP://DC1/DC=corp,DC=example,DC=test>;(name=*Ärnström);sAMAccountName;subtree"));
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QByteArray(R"({"sAMAccountName": "zoe"})" "\n"));
}

TEST(CallQuery, AFailedQuerySaysWhyOnStandardError) {
  const auto world = test::worldFrom(QStringLiteral("directory-search.json"));
  // The stray parentheses make the filter malformed, so execute() fails and runQuery() returns
  // before it prints a row. Unlike a failed member call, this leaves no JSON line.
  const test::Outcome bad = query(*world, QStringLiteral("<LDAP://DC1>;(cn=a))(;name"));
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_TRUE(bad.out.isEmpty());
  EXPECT_TRUE(bad.err.contains("0x80005014")) << bad.err.toStdString();
  // This text is well formed; the error is about the server, and its code tells the two failures
  // apart.
  const test::Outcome gone = query(*world, QStringLiteral("<LDAP://DOWN/DC=corp,DC=example,DC=test>;(cn=a);name"));
  EXPECT_EQ(gone.exitCode, 1);
  EXPECT_TRUE(gone.err.contains("0x8007203A")) << gone.err.toStdString();
}

TEST(CallQuery, FindsAGroupsMembersByMemberOf) {
  const auto world = test::worldFrom(QStringLiteral("directory-links.json"));
  const test::Outcome r = query(*world, QStringLiteral("<LDAP://DC1/DC=links,DC=example,DC=test>;"
                                                       "(memberOf=CN=Everyone Else,OU=Groups,DC=links,DC=example,DC=test);"
                                                       "sAMAccountName,memberOf;subtree"));
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // An attribute such as memberOf prints as a list even when it holds one value. The rows are
  // compared in order, Team first.
  EXPECT_EQ(r.out, QByteArray(R"({"sAMAccountName": "Team", "memberOf": ["CN=Everyone Else,OU=Groups,DC=links,DC=example,DC=test"]})"
                              "\n"
                              R"({"sAMAccountName": "Administrator", "memberOf": ["CN=Everyone Else,OU=Groups,DC=links,DC=example,DC=test"]})"
                              "\n"));
}

// A world without a table the search reads: the file and the reason, no statement.
TEST(CallQuery, ADamagedWorldIsNamedOnStandardError) {
  const auto world = test::worldFrom(QStringLiteral("directory-search.json"));
  // The table is dropped from this process before the tool starts, so the tool opens a world file
  // that already lacks it.
  platform::world::db().exec("DROP TABLE dirlookup");
  const test::Outcome r = query(*world, QStringLiteral("<LDAP://DC1>;(sn=Lee);name;subtree"));
  // The 1 may come from runQuery() or, when that returns 0, from main() once saidStoreFailure()
  // sees a new failure; the checks here hold for both ways.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
  EXPECT_TRUE(r.err.contains("the world " + world->path().toUtf8() + " is damaged: no such table: dirlookup")) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains("SELECT")) << r.err.toStdString();
}
