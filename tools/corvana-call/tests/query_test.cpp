// corvana-call --query: one directory query, one JSON line per row.
#include "testsupport/testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray golden(const char* name) {
  QFile f(QStringLiteral(GOLDEN_DIR "/") + QString::fromUtf8(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing golden file>");
}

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
  EXPECT_EQ(r.out, golden("query-users.jsonl"));
}

TEST(CallQuery, AFailedQuerySaysWhyOnStandardError) {
  const auto world = test::worldFrom(QStringLiteral("directory-search.json"));
  const test::Outcome bad = query(*world, QStringLiteral("<LDAP://DC1>;(cn=a))(;name"));
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_TRUE(bad.out.isEmpty());
  EXPECT_TRUE(bad.err.contains("0x80005014")) << bad.err.toStdString();
  const test::Outcome gone = query(*world, QStringLiteral("<LDAP://DOWN/DC=corp,DC=example,DC=test>;(cn=a);name"));
  EXPECT_EQ(gone.exitCode, 1);
  EXPECT_TRUE(gone.err.contains("0x8007203A")) << gone.err.toStdString();
}
