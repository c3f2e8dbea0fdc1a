/*
 * Checks the class registry from three sides: the entries a module's self-registration leaves, the
 * look-up of ProgIDs, and the replacing and removing of registrations. The ComWorld fixture
 * registers the test classes in a new world before each test, so a test may overwrite or remove
 * them without affecting the next. Raw entries are read through hkcr, while the other checks use
 * the class registry's own functions.
 */
#include "platform/com/tests/comfixture.h"

#include "platform/com/classregistry.h"
#include "platform/registry/regtools.h"

using namespace platform;
using namespace platform::com;
namespace reg = platform::registry;

namespace {

// A missing value becomes a marker text, so a failed comparison shows it and it cannot be confused
// with a value that exists but is empty.
QString hkcr(const QString& path, const QString& name = QString()) {
  QString v;
  return reg::readString(reg::HKEY_CLASSES_ROOT, path, name, v) == ERROR_SUCCESS ? v : QStringLiteral("<missing>");
}

const char kClsid[] = "{3F2A1C55-8B0D-4E61-9A57-1D2C3B4A5F60}";

}  // namespace

using ClassRegistry = comtest::ComWorld;

TEST_F(ClassRegistry, ModuleSelfRegistrationWritesTheClassEntries) {
  const QString clsidKey = QStringLiteral("CLSID\\") + kClsid;
  EXPECT_EQ(hkcr(QStringLiteral("CorvanaTest.Inproc.1\\CLSID")), kClsid);
  EXPECT_EQ(hkcr(QStringLiteral("CorvanaTest.Inproc\\CLSID")), kClsid);
  EXPECT_EQ(hkcr(QStringLiteral("CorvanaTest.Inproc\\CurVer")), QStringLiteral("CorvanaTest.Inproc.1"));
  EXPECT_EQ(hkcr(clsidKey + QStringLiteral("\\ProgID")), QStringLiteral("CorvanaTest.Inproc.1"));
  // Only the file name is compared, because the folder depends on where the test module was built.
  EXPECT_TRUE(hkcr(clsidKey + QStringLiteral("\\InprocServer32")).endsWith(QStringLiteral("libcomtestmodule.so")));
  EXPECT_EQ(hkcr(clsidKey + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel")), QStringLiteral("Apartment"));
  EXPECT_EQ(hkcr(QStringLiteral("TypeLib\\{3F2A1C55-8B0D-4E61-9A57-1D2C3B4A5F6F}\\1.0")),
            QStringLiteral("CorvanaTest 1.0 Type Library"));
  // Seen through HKLM\SOFTWARE\Classes as well.
  QString viaHklm;
  reg::readString(reg::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Classes\\CorvanaTest.Inproc.1\\CLSID"), QString(), viaHklm);
  EXPECT_EQ(viaHklm, kClsid);
}

TEST_F(ClassRegistry, LooksUpProgIdsAndRefusesMalformedOnes) {
  // The accepted rows cover a versioned ProgID, a version-independent one in lower case, and a
  // CLSID given in place of a name.
  struct Case {
    const char* progId;
    HRESULT want;
    const char* clsid;
  } cases[] = {
      {"CorvanaTest.Inproc.1", S_OK, kClsid},
      {"corvanatest.inproc", S_OK, kClsid},
      {"{3f2a1c55-8b0d-4e61-9a57-1d2c3b4a5f60}", S_OK, kClsid},
      {"CorvanaTest.Nothing", CO_E_CLASSSTRING, ""},
      {"CLSID\\{3F2A1C55-8B0D-4E61-9A57-1D2C3B4A5F60}", CO_E_CLASSSTRING, ""},   // a path, not a name
      {"{not-a-guid}", CO_E_CLASSSTRING, ""},
      {"", CO_E_CLASSSTRING, ""},
  };
  for (const Case& c : cases) {
    QString clsid;
    EXPECT_EQ(CLSIDFromProgID(QString::fromUtf8(c.progId), clsid), c.want) << c.progId;
    // The comparison is exact, so the CLSID given in lower case must come back in the upper-case
    // spelling of kClsid.
    if (c.want == S_OK) { EXPECT_EQ(clsid, QString::fromUtf8(c.clsid)) << c.progId; }
  }
}

TEST_F(ClassRegistry, UnregisterRemovesOnlyWhatNamesTheClass) {
  ClassRegistration other;
  other.clsid = QStringLiteral("{00000000-1111-2222-3333-444444444444}");
  other.progId = QStringLiteral("CorvanaTest.Other.1");
  other.kind = ServerKind::Local;
  other.serverPath = QStringLiteral("/opt/other");
  ASSERT_EQ(registerClass(other), S_OK);
  // The in-process test class re-registered as a local server loses its in-process entry.
  ClassRegistration moved = registrationOf(&QObject::staticMetaObject, ServerKind::Local, QStringLiteral("/opt/moved"));
  // registrationOf describes plain QObject here; the CLSID and ProgID are replaced so that the
  // registration lands on the class the fixture's module registered.
  moved.clsid = kClsid;
  moved.progId = QStringLiteral("CorvanaTest.Inproc.1");
  ASSERT_EQ(registerClass(moved), S_OK);
  ClassServer server;
  ASSERT_EQ(classServer(kClsid, server), S_OK);
  EXPECT_EQ(server.kind, ServerKind::Local);
  EXPECT_EQ(server.path, QStringLiteral("/opt/moved"));

  // A ProgID taken over by another class stays with it.
  other.progId = QStringLiteral("CorvanaTest.Inproc.1");
  ASSERT_EQ(registerClass(other), S_OK);
  // moved still carries the ProgID that now leads to other's CLSID. Removal must therefore drop
  // the class entry, which the REGDB_E_CLASSNOTREG below shows, yet keep the ProgID because it
  // names a different class.
  ASSERT_EQ(unregisterClass(moved), S_OK);
  EXPECT_EQ(classServer(kClsid, server), REGDB_E_CLASSNOTREG);
  QString clsid;
  EXPECT_EQ(CLSIDFromProgID(QStringLiteral("CorvanaTest.Inproc.1"), clsid), S_OK);
  EXPECT_EQ(clsid, other.clsid);
  // Unregistering what is not registered succeeds.
  EXPECT_EQ(unregisterClass(moved), S_OK);
  ClassRegistration bad = other;
  // A backslash separates registry keys, so this ProgID would name a key b beneath a key a instead
  // of a single class name.
  bad.progId = QStringLiteral("a\\b");
  EXPECT_EQ(registerClass(bad), SELFREG_E_CLASS);
}
