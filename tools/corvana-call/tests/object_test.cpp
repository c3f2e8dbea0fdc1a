// corvana-call --object: binding a directory object by its ADsPath, reading,
// writing through the property cache, and another process seeing the write.
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

namespace {

const QString kAnn = QStringLiteral("LDAP://DC1/CN=Ann Smith,OU=Sales,DC=corp,DC=example,DC=test");

// Each call is a process of its own, so nothing but the world passes from one to the next.
test::Outcome call(const QString& world, const QStringList& args, const QByteArray& input = {}) {
  return test::runProgram(QStringLiteral(CORVANA_CALL), QStringList{QStringLiteral("--world"), world} + args, input);
}

}  // namespace

TEST(CallObject, GetsPutsAndSetsInfo) {
  auto world = test::worldFrom(test::sourceDir() + QStringLiteral("/platform/adsi/tests/fixtures/directory.json"));
  const test::Outcome read = call(world->path(), {QStringLiteral("--object"), kAnn, QStringLiteral("Get"), QStringLiteral("s:description")});
  EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
  EXPECT_EQ(read.out, QByteArray(R"({"result": "Sales lead", "byref": [], "error": null})" "\n"));

  // Put changes the property cache of one bound object and SetInfo writes that cache to the
  // directory, so both must run in one script. As two separate calls, the second would bind a new
  // object that knows nothing of the Put.
  const test::Outcome write = call(world->path(), {QStringLiteral("--object"), kAnn, QStringLiteral("--script"), QStringLiteral("-")},
                                   "Put s:description \"s:Sales director\"\nSetInfo\n");
  EXPECT_EQ(write.exitCode, 0) << write.out.toStdString() << write.err.toStdString();

  // A new process binds the entry afresh, so the new text can only come from the world, not from
  // the cache of the object that wrote it.
  const test::Outcome again = call(world->path(), {QStringLiteral("--object"), kAnn, QStringLiteral("Get"), QStringLiteral("s:description")});
  EXPECT_EQ(again.out, QByteArray(R"({"result": "Sales director", "byref": [], "error": null})" "\n"));
}

TEST(CallObject, ReportsTheDirectorysErrors) {
  auto world = test::worldFrom(test::sourceDir() + QStringLiteral("/platform/adsi/tests/fixtures/directory.json"));
  struct Case {
    QString path, member;
    const char* number;
  } cases[] = {
      {QStringLiteral("LDAP://DC1/CN=Ann,,DC=x"), QStringLiteral("Get"), "-2147463168"},          // 0x80005000
      {kAnn, QStringLiteral("Get"), "-2147463155"},                                                // 0x8000500D
      {QStringLiteral("LDAP://DC1/CN=Nobody,DC=corp,DC=example,DC=test"), QStringLiteral("Get"), "-2147016656"},   // 0x80072030
  };
  // An error from binding and one from the call itself both end as a JSON line on standard output
  // with exit status 1, so the same checks fit each case.
  for (const Case& c : cases) {
    const test::Outcome r = call(world->path(), {QStringLiteral("--object"), c.path, c.member, QStringLiteral("s:noSuchAttribute")});
    EXPECT_EQ(r.exitCode, 1) << qPrintable(c.path);
    EXPECT_TRUE(r.out.contains(QByteArray("\"number\": ") + c.number)) << r.out.toStdString();
  }
  // Once --object is taken off, the path alone is left, fewer than the two words main() needs: a
  // usage error, found before the world is opened.
  const test::Outcome usage = call(world->path(), {QStringLiteral("--object"), kAnn});
  EXPECT_EQ(usage.exitCode, 2);
}
