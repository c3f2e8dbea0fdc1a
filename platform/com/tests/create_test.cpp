/*
 * Creates automation objects through CreateObject and GetObject and checks how they live and how
 * creation fails. The first test drives one object by member name and by number, then drops its
 * references to see it destroyed. The second registers classes with unusable servers and compares
 * the error each one raises. The last binds a path through a provider that it registers itself.
 */
#include "platform/com/tests/comfixture.h"

#include "platform/com/automation.h"
#include "platform/com/classregistry.h"
#include "platform/com/variant.h"

#include <QFile>
#include <QPointer>

using namespace platform;
using namespace platform::com;

using InProcess = comtest::ComWorld;

TEST_F(InProcess, CreatesByProgIdAndCallsByNameAndDispid) {
  Object o = CreateObject(comtest::kInprocProgId);
  ASSERT_TRUE(o);
  EXPECT_EQ(o.qobject()->metaObject()->className(), QByteArray("CComTestObject"));
  // The invalid variants stand for uninitialised variables. The call fills them in this same list,
  // so args[2] holds the last word of the full name afterwards.
  QVariantList args{QStringLiteral("Ada Lovelace"), QVariant(), QVariant(), QVariant()};
  EXPECT_EQ(o.call(1, args), QVariant(true));
  EXPECT_EQ(args[2], QVariant(QStringLiteral("Lovelace")));
  o.put("Caption", QStringLiteral("x"));
  EXPECT_EQ(o.get(3), QVariant(QStringLiteral("x")));
  // The object goes with its last reference.
  QPointer<QObject> watched = o.qobject();
  // Two handles now share one object. Releasing the first must leave it alive, and releasing the
  // second must destroy it, which the QPointer shows by turning null. A call through the emptied
  // handle then raises E_POINTER.
  Object copy = o;
  o.release();
  EXPECT_FALSE(watched.isNull());
  copy.release();
  EXPECT_TRUE(watched.isNull());
  EXPECT_EQ(comtest::raised([&] { copy.call("Split"); }), E_POINTER);
}

TEST_F(InProcess, ReportsClassesThatCannotBeCreated) {
  const QString outside = world_->dir() + QStringLiteral("/libcomtestmodule.so");
  ASSERT_TRUE(QFile::copy(QStringLiteral(COM_TEST_MODULE), outside));
  const QString outsideServer = world_->dir() + QStringLiteral("/com-test-server");
  ASSERT_TRUE(QFile::copy(QStringLiteral(COM_TEST_SERVER), outsideServer));
  auto registerAt = [](const char* clsid, const char* progId, ServerKind kind, const QString& path) {
    ClassRegistration r;
    r.clsid = QString::fromLatin1(clsid);
    r.progId = QString::fromLatin1(progId);
    r.kind = kind;
    r.serverPath = path;
    ASSERT_EQ(registerClass(r), S_OK);
  };
  registerAt("{10000000-0000-0000-0000-000000000001}", "CorvanaTest.Outside", ServerKind::InProcess, outside);
  registerAt("{10000000-0000-0000-0000-000000000002}", "CorvanaTest.Gone", ServerKind::InProcess,
             QStringLiteral(CORVANA_PLUGIN_DIR_FOR_TESTS "/libnothing.so"));
  registerAt("{10000000-0000-0000-0000-000000000003}", "CorvanaTest.Wrong", ServerKind::InProcess,
             QStringLiteral(COM_TEST_MODULE));   // the module does not serve this CLSID
  // This path lies in the same folder as the ServerOutside one, but no file is there. A missing
  // server gives CO_E_SERVER_EXEC_FAILURE, while one that exists in the wrong place gives
  // E_ACCESSDENIED.
  registerAt("{10000000-0000-0000-0000-000000000004}", "CorvanaTest.NoServer", ServerKind::Local,
             world_->dir() + QStringLiteral("/no-such-server"));
  registerAt("{10000000-0000-0000-0000-000000000005}", "CorvanaTest.ServerOutside", ServerKind::Local, outsideServer);
  struct Case {
    const char* progId;
    HRESULT want;
  } cases[] = {
      {"CorvanaTest.Missing", CO_E_CLASSSTRING},
      {"{10000000-0000-0000-0000-0000000000FF}", REGDB_E_CLASSNOTREG},
      {"CorvanaTest.Outside", E_ACCESSDENIED},
      {"CorvanaTest.Gone", CO_E_SERVER_EXEC_FAILURE},
      {"CorvanaTest.Wrong", CO_E_SERVER_EXEC_FAILURE},
      {"CorvanaTest.NoServer", CO_E_SERVER_EXEC_FAILURE},
      {"CorvanaTest.ServerOutside", E_ACCESSDENIED},   // local servers start only from the program folder
  };
  for (const Case& c : cases) EXPECT_EQ(comtest::raised([&] { CreateObject(c.progId); }), c.want) << c.progId;
}

TEST(GetObjectHook, SendsPathsToTheProviderOfTheirScheme) {
  registerGetObjectProvider(QStringLiteral("CorvanaTest"), [](const QString& path) {
    auto* bound = new QObject;
    bound->setObjectName(path);
    return Object::wrap(bound, true);
  });
  EXPECT_EQ(GetObject(QStringLiteral("corvanatest://x")).qobject()->objectName(), QStringLiteral("corvanatest://x"));
  EXPECT_EQ(comtest::raised([] { GetObject(QStringLiteral("Nope://x")); }), MK_E_SYNTAX);
  EXPECT_EQ(comtest::raised([] { GetObject(QStringLiteral("no scheme")); }), MK_E_SYNTAX);
}
