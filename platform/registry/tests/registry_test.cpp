// The registry calls against a small world: result codes, stored bytes,
// enumeration order, deletion rules and remote hives.
#include "platform/registry/registry.h"
#include "platform/registry/regtools.h"
#include "platform/runtime/clock.h"
#include "platform/world/db.h"
#include "platform/world/internal.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::registry;

namespace {

// ADMIN01 is this computer and SRV1 a remote one that answers. Each of the others fails to connect
// for one reason: STOPPED has the service in another state than SRV1, NOSERVICE has none, DOWN is
// unreachable, LOCKED denies access and FLAKY has a fault set for the call. The last three have
// the same service entry as SRV1, so their failure cannot come from the service. Code 1722 is
// RPC_S_SERVER_UNAVAILABLE.
constexpr const char* kFixture = R"({
  "local": { "computer": "ADMIN01" },
  "computers": [
    { "name": "ADMIN01",
      "registry": { "HKLM\\SOFTWARE\\Vendor\\App": { "Name": "text", "Count": 5 },
                    "HKCR\\.txt": { "": "txtfile" },
                    "HKCU\\Software\\Mine": { "Pref": 1 } } },
    { "name": "SRV1", "services": [ { "name": "RemoteRegistry", "state": 4 } ],
      "registry": { "HKLM\\SYSTEM\\Setup": { "Role": "server" },
                    "HKU\\.DEFAULT\\Software": { "Shared": "yes" } } },
    { "name": "STOPPED", "services": [ { "name": "RemoteRegistry", "state": 1 } ] },
    { "name": "NOSERVICE" },
    { "name": "DOWN", "reachable": false, "services": [ { "name": "RemoteRegistry", "state": 4 } ] },
    { "name": "LOCKED", "accessDenied": true, "services": [ { "name": "RemoteRegistry", "state": 4 } ] },
    { "name": "FLAKY", "services": [ { "name": "RemoteRegistry", "state": 4 } ] }
  ],
  "faults": [ { "computer": "FLAKY", "call": "RegConnectRegistry", "code": 1722 } ]
})";

// Gives each test a fresh world built from kFixture, so tests may change or delete keys freely.
// Handles made through open and create are collected in opened_ and closed in TearDown, which runs
// while world_ still exists. Tests that call RegOpenKeyEx, RegCreateKeyEx or RegConnectRegistry
// directly see to the handle themselves.
class Registry : public ::testing::Test {
protected:
  void SetUp() override { world_ = test::worldFromJson(kFixture); }
  void TearDown() override {
    for (HKEY k : opened_) RegCloseKey(k);
  }

  // Opens a key the test closes at its end.
  Status open(HKEY root, const QString& path, HKEY& out, REGSAM sam = KEY_ALL_ACCESS) {
    const Status st = RegOpenKeyEx(root, path, 0, sam, out);
    // Only a successful open is recorded. After a failure out still holds what it held before,
    // which may be a handle that is already in the list.
    if (st == ERROR_SUCCESS) opened_.push_back(out);
    return st;
  }
  HKEY create(HKEY root, const QString& path, quint32* disposition = nullptr) {
    HKEY key = HKEY_NULL;
    // EXPECT_EQ does not stop the test: after a failure key is still HKEY_NULL, and closing that
    // in TearDown only gives an error code nobody checks.
    EXPECT_EQ(RegCreateKeyEx(root, path, QString(), REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, key, disposition),
              ERROR_SUCCESS) << path.toStdString();
    opened_.push_back(key);
    return key;
  }
  QByteArray read(HKEY key, const QString& name, quint32* type = nullptr) {
    QByteArray data;
    // 1 << 20 is 1,048,576 bytes, far more than any value these tests store, so a read does not
    // fail for lack of room.
    quint32 size = 1 << 20;
    EXPECT_EQ(RegQueryValueEx(key, name, type, &data, &size), ERROR_SUCCESS) << name.toStdString();
    return data;
  }
  QStringList subkeys(HKEY key) {
    QStringList out;
    QString name;
    // Any failure ends the loop, not just ERROR_NO_MORE_ITEMS, so an error shows up as a list that
    // is too short.
    for (quint32 i = 0; RegEnumKeyEx(key, i, name) == ERROR_SUCCESS; ++i) out << name;
    return out;
  }
  QStringList valueNames(HKEY key) {
    QStringList out;
    QString name;
    for (quint32 i = 0; RegEnumValue(key, i, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS; ++i)
      out << name;
    return out;
  }

  std::unique_ptr<test::World> world_;
  std::vector<HKEY> opened_;
};

// Builds names of an exact length, to test both sides of the limits of 255 and 16383 characters.
QString repeated(int n) { return QString(n, QLatin1Char('k')); }

// A key path under a root and the result a call gives for it.
struct PathCase {
  HKEY root;
  QString path;
  Status want;
};

}  // namespace

// Runs through the machine name forms (empty, with and without leading backslashes, in another
// case) and the reasons for refusal. The roots of SRV1 show that only HKEY_LOCAL_MACHINE and
// HKEY_USERS are served remotely, while this computer gives every root.
TEST_F(Registry, ConnectAnswersAsThePlatformDoes) {
  struct Case {
    const char* machine;
    HKEY root;
    Status want;
  } cases[] = {
      {"", HKEY_LOCAL_MACHINE, ERROR_SUCCESS},
      {"\\\\ADMIN01", HKEY_CURRENT_USER, ERROR_SUCCESS},   // this computer: every root
      {"admin01", HKEY_CLASSES_ROOT, ERROR_SUCCESS},
      {"\\\\SRV1", HKEY_LOCAL_MACHINE, ERROR_SUCCESS},
      {"SRV1", HKEY_USERS, ERROR_SUCCESS},
      {"\\\\SRV1", HKEY_CURRENT_USER, ERROR_INVALID_HANDLE},
      {"\\\\SRV1", HKEY_CLASSES_ROOT, ERROR_INVALID_HANDLE},
      {"\\\\SRV1", handleFromValue(0x1234), ERROR_INVALID_HANDLE},
      {"\\\\STOPPED", HKEY_LOCAL_MACHINE, ERROR_BAD_NETPATH},
      {"\\\\NOSERVICE", HKEY_LOCAL_MACHINE, ERROR_BAD_NETPATH},
      {"\\\\DOWN", HKEY_LOCAL_MACHINE, ERROR_BAD_NETPATH},
      {"\\\\NOBODY", HKEY_LOCAL_MACHINE, ERROR_BAD_NETPATH},
      {"\\\\LOCKED", HKEY_LOCAL_MACHINE, ERROR_ACCESS_DENIED},
      {"\\\\FLAKY", HKEY_LOCAL_MACHINE, RPC_S_SERVER_UNAVAILABLE},
      {"\\\\", HKEY_LOCAL_MACHINE, ERROR_INVALID_NAME},
  };
  for (const auto& c : cases) {
    HKEY hive = HKEY_NULL;
    EXPECT_EQ(RegConnectRegistry(QString::fromUtf8(c.machine), c.root, hive), c.want) << c.machine;
    if (c.want == ERROR_SUCCESS) {
      EXPECT_NE(hive, HKEY_NULL) << c.machine;
      // For this computer hive is the predefined root itself, so closing it is a no-op that
      // succeeds; for SRV1 a real handle is closed.
      EXPECT_EQ(RegCloseKey(hive), ERROR_SUCCESS) << c.machine;
    }
  }
}

TEST_F(Registry, RemoteHiveIsThatComputersRegistry) {
  HKEY hive = HKEY_NULL, key = HKEY_NULL;
  ASSERT_EQ(RegConnectRegistry(QStringLiteral("SRV1"), HKEY_LOCAL_MACHINE, hive), ERROR_SUCCESS);
  // A connected hive is an ordinary handle with its own number, although it stands for a root.
  EXPECT_FALSE(isPredefined(hive));
  ASSERT_EQ(open(hive, QStringLiteral("SYSTEM\\Setup"), key), ERROR_SUCCESS);
  // The raw bytes are compared, so the text still has its trailing NUL; readString would have
  // removed it.
  EXPECT_EQ(decodeString(read(key, QStringLiteral("Role"))), QStringLiteral("server") + QChar(0));
  // This path exists on ADMIN01, so finding it here would mean that the handle reads the wrong
  // computer.
  EXPECT_EQ(open(hive, QStringLiteral("SOFTWARE\\Vendor\\App"), key), ERROR_FILE_NOT_FOUND);

  // A write through the remote hive lands there, not here.
  HKEY created = create(hive, QStringLiteral("SOFTWARE\\Remote"));
  EXPECT_EQ(RegSetValueEx(created, QStringLiteral("v"), REG_DWORD, encodeDword(7)), ERROR_SUCCESS);
  EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Remote")));
  quint32 v = 0;
  // The typed helpers take a connected hive as root just as they take a predefined one.
  EXPECT_EQ(readDword(hive, QStringLiteral("SOFTWARE\\Remote"), QStringLiteral("v"), v), ERROR_SUCCESS);
  EXPECT_EQ(v, 7u);
  EXPECT_EQ(RegCloseKey(hive), ERROR_SUCCESS);
  // The first close gave up the handle, so its number no longer names anything.
  EXPECT_EQ(RegCloseKey(hive), ERROR_INVALID_HANDLE);

  HKEY users = HKEY_NULL;
  ASSERT_EQ(RegConnectRegistry(QStringLiteral("\\\\SRV1"), HKEY_USERS, users), ERROR_SUCCESS);
  // The fixture gives .DEFAULT to SRV1 only, so the name can only have come from the remote hive.
  EXPECT_EQ(subkeys(users), QStringList{QStringLiteral(".DEFAULT")});
  RegCloseKey(users);
}

// Covers path syntax, name length and roots. A component of 255 characters is valid, so the lookup
// runs and answers ERROR_FILE_NOT_FOUND; one of 256 is refused before any lookup. One trailing
// separator is dropped, but after two an empty component remains and the path is malformed.
TEST_F(Registry, OpenKeyPaths) {
  const PathCase cases[] = {
      {HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Vendor\\App"), ERROR_SUCCESS},
      {HKEY_LOCAL_MACHINE, QStringLiteral("software\\VENDOR\\app"), ERROR_SUCCESS},
      {HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Vendor\\App\\"), ERROR_SUCCESS},
      {HKEY_LOCAL_MACHINE, QString(), ERROR_SUCCESS},
      {HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Vendor\\Nothing"), ERROR_FILE_NOT_FOUND},
      {HKEY_LOCAL_MACHINE, QStringLiteral("\\SOFTWARE\\Vendor"), ERROR_BAD_PATHNAME},
      {HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\\\Vendor"), ERROR_BAD_PATHNAME},
      {HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Vendor\\\\"), ERROR_BAD_PATHNAME},
      {HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\") + repeated(255), ERROR_FILE_NOT_FOUND},
      {HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\") + repeated(256), ERROR_INVALID_PARAMETER},
      {HKEY_CLASSES_ROOT, QStringLiteral(".txt"), ERROR_SUCCESS},
      {HKEY_CLASSES_ROOT, QString(), ERROR_SUCCESS},
      {HKEY_CURRENT_USER, QStringLiteral("Software\\Mine"), ERROR_SUCCESS},
      {HKEY_USERS, QStringLiteral(".DEFAULT"), ERROR_FILE_NOT_FOUND},   // SRV1 has it, this computer not
      {HKEY_USERS, QString(), ERROR_SUCCESS},                           // a root this world lacks is empty
      {handleFromValue(0x7777), QString(), ERROR_INVALID_HANDLE},
      {HKEY_NULL, QStringLiteral("SOFTWARE"), ERROR_INVALID_HANDLE},
  };
  for (const auto& c : cases) {
    HKEY key = HKEY_NULL;
    // The path is cut to 40 characters in the message because two cases hold names of 255 and 256.
    EXPECT_EQ(open(c.root, c.path, key), c.want) << c.path.left(40).toStdString();
  }
}

TEST_F(Registry, QueryValueResults) {
  HKEY app = HKEY_NULL;
  ASSERT_EQ(open(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Vendor\\App"), app), ERROR_SUCCESS);

  // Size first, then the data: the text with its trailing NUL.
  quint32 type = 0, size = 0;
  EXPECT_EQ(RegQueryValueEx(app, QStringLiteral("Name"), &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, quint32(REG_SZ));
  // "text" is 4 characters and a NUL in UTF-16: 5 * 2 = 10 bytes.
  EXPECT_EQ(size, 10u);

  // A buffer one byte short: ERROR_MORE_DATA, the size needed, the buffer untouched.
  QByteArray data("keep");
  size = 9;
  // Asking for "name" in lower case also shows that value names are found without regard to case.
  EXPECT_EQ(RegQueryValueEx(app, QStringLiteral("name"), &type, &data, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(data, QByteArray("keep"));
  size = 10;
  EXPECT_EQ(RegQueryValueEx(app, QStringLiteral("Name"), &type, &data, &size), ERROR_SUCCESS);
  EXPECT_EQ(data, encodeString(QStringLiteral("text")));

  struct Case {
    QString name;
    Status want;
  } cases[] = {
      {QStringLiteral("Count"), ERROR_SUCCESS},
      {QStringLiteral("Missing"), ERROR_FILE_NOT_FOUND},
      {QString(), ERROR_FILE_NOT_FOUND},   // no default value here
      {repeated(16384), ERROR_INVALID_PARAMETER},
  };
  // With all three pointers null the call only tells whether the value exists.
  for (const auto& c : cases)
    EXPECT_EQ(RegQueryValueEx(app, c.name, nullptr, nullptr, nullptr), c.want) << c.name.left(20).toStdString();
  // Count exists, so the refusal comes from data being given without dataSize.
  EXPECT_EQ(RegQueryValueEx(app, QStringLiteral("Count"), nullptr, &data, nullptr), ERROR_INVALID_PARAMETER);

  // The default value of a class key.
  HKEY txt = HKEY_NULL;
  ASSERT_EQ(open(HKEY_CLASSES_ROOT, QStringLiteral(".txt"), txt), ERROR_SUCCESS);
  EXPECT_EQ(read(txt, QString()), encodeString(QStringLiteral("txtfile")));

  // A handle allows only what it was opened with.
  HKEY writeOnly = HKEY_NULL, readOnly = HKEY_NULL;
  ASSERT_EQ(open(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Vendor\\App"), writeOnly, KEY_SET_VALUE), ERROR_SUCCESS);
  // KEY_READ is 0x00020019. It holds KEY_QUERY_VALUE (0x0001) but not KEY_SET_VALUE (0x0002), so
  // this handle can read but neither write nor delete values.
  ASSERT_EQ(open(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Vendor\\App"), readOnly, KEY_READ), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueEx(writeOnly, QStringLiteral("Name"), nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegSetValueEx(readOnly, QStringLiteral("Name"), REG_SZ, QByteArray()), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValue(readOnly, QStringLiteral("Name")), ERROR_ACCESS_DENIED);
  // Writing replaces the type along with the bytes: Name was a REG_SZ and is now a REG_DWORD.
  EXPECT_EQ(RegSetValueEx(writeOnly, QStringLiteral("Name"), REG_DWORD, encodeDword(2)), ERROR_SUCCESS);
  // Read through the other handle: both stand for the same key, so a write through one is seen by
  // the other.
  EXPECT_EQ(read(readOnly, QStringLiteral("Name")), encodeDword(2));
}

// The registry must not interpret what it stores. Strings are therefore tried without a NUL (the
// last 2 bytes cut off) and with two, next to empty data, binary data with zero bytes inside, a
// type number outside the usual ones, the default value and a value name with a backslash. The
// backslash separates keys only and has no meaning in a value name.
TEST_F(Registry, EveryTypeRoundTripsByteForByte) {
  struct Case {
    const char* name;
    quint32 type;
    QByteArray data;
  } cases[] = {
      {"none", REG_NONE, QByteArray()},
      {"sz", REG_SZ, encodeString(QStringLiteral("ABC"))},
      {"sz without NUL", REG_SZ, encodeString(QStringLiteral("ABC")).chopped(2)},
      {"sz with two NULs", REG_SZ, encodeString(QStringLiteral("AB")) + QByteArray(2, '\0')},
      {"expand", REG_EXPAND_SZ, encodeString(QStringLiteral("%SystemRoot%\\x"))},
      {"binary", REG_BINARY, QByteArray("\x00\x01\xff\x00", 4)},
      {"dword", REG_DWORD, encodeDword(0xFFFFFFFFu)},
      {"multi", REG_MULTI_SZ, encodeMultiString({QStringLiteral("a"), QStringLiteral("bc")})},
      {"qword", REG_QWORD, encodeQword(0x0123456789ABCDEFull)},
      {"odd type", 0x1234, QByteArray("xyz")},
      {"", REG_SZ, encodeString(QStringLiteral("default"))},
      {"back\\slash", REG_SZ, encodeString(QStringLiteral("in a value name"))},
  };
  HKEY key = create(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Types"));
  for (const auto& c : cases)
    EXPECT_EQ(RegSetValueEx(key, QString::fromUtf8(c.name), c.type, c.data), ERROR_SUCCESS) << c.name;
  // The longest value name allowed; the next line goes one character over.
  EXPECT_EQ(RegSetValueEx(key, repeated(16383), REG_SZ, QByteArray()), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueEx(key, repeated(16384), REG_SZ, QByteArray()), ERROR_INVALID_PARAMETER);

  // Read back through a fresh connection: the values were committed.
  const QString path = world_->path();
  // Closing the world and opening its file again means that the values below come from the file
  // and not from anything kept in memory.
  world::close();
  ASSERT_TRUE(world::open(path));
  // A new handle is opened after the reopening instead of using the one from before it.
  HKEY again = HKEY_NULL;
  ASSERT_EQ(open(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Types"), again), ERROR_SUCCESS);
  for (const auto& c : cases) {
    quint32 type = 0;
    EXPECT_EQ(read(again, QString::fromUtf8(c.name), &type), c.data) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
  }
}

// Writing b, a, c fixes that order. Writing "B" again changes the data of b in place, while
// deleting a and writing it anew puts it last, so the names come out as b, c, a.
TEST_F(Registry, ValuesEnumerateInOrderOfFirstWriting) {
  HKEY key = create(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Order"));
  for (const char* name : {"b", "a", "c"})
    ASSERT_EQ(RegSetValueEx(key, QString::fromUtf8(name), REG_DWORD, encodeDword(1)), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(key, QStringLiteral("B"), REG_DWORD, encodeDword(2)), ERROR_SUCCESS);   // same value
  ASSERT_EQ(RegDeleteValue(key, QStringLiteral("a")), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(key, QStringLiteral("a"), REG_DWORD, encodeDword(3)), ERROR_SUCCESS);
  EXPECT_EQ(valueNames(key), (QStringList{"b", "c", "a"}));
  EXPECT_EQ(read(key, QStringLiteral("b")), encodeDword(2));

  // A marker that shows whether a failed call writes to the name.
  QString name = QStringLiteral("unchanged");
  // Three values have the indexes 0 to 2, so 3 is the first one past the end.
  EXPECT_EQ(RegEnumValue(key, 3, name, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(RegDeleteValue(key, QStringLiteral("nothing")), ERROR_FILE_NOT_FOUND);

  // Buffers too small: the name one answers ERROR_MORE_DATA and leaves it; the
  // data one still gives name and type, and the size needed.
  ASSERT_EQ(RegSetValueEx(key, QStringLiteral("long name"), REG_BINARY, QByteArray(300, 'x')), ERROR_SUCCESS);
  // "long name" has 9 characters and needs 10 with its NUL, so 9 is one too few. The data needs
  // 300 bytes, so 256 is too small as well.
  quint32 chars = 9, type = 0, size = 256;
  QByteArray data;
  // The new value was written last and so has index 3. The name is checked before the data, so the
  // call stops with name still holding the marker.
  EXPECT_EQ(RegEnumValue(key, 3, name, &chars, &type, &data, &size), ERROR_MORE_DATA);
  EXPECT_EQ(name, QStringLiteral("unchanged"));
  chars = 10;
  // Now the name fits and only the data does not: the code is the same as before, but name, type
  // and the needed size have been filled in.
  EXPECT_EQ(RegEnumValue(key, 3, name, &chars, &type, &data, &size), ERROR_MORE_DATA);
  EXPECT_EQ(name, QStringLiteral("long name"));
  EXPECT_EQ(chars, 9u);
  EXPECT_EQ(type, quint32(REG_BINARY));
  EXPECT_EQ(size, 300u);
  EXPECT_TRUE(data.isEmpty());
}

TEST_F(Registry, SubkeysEnumerateInNameOrder) {
  HKEY parent = create(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Kids"));
  // Created out of order and in mixed case. "_" (0x5F) lies above "Z" (0x5A) but below "a" (0x61),
  // so its place in the expected list shows which case the comparison uses.
  for (const char* name : {"beta", "_under", "Alpha", "gamma", "S-1-5-18", ".DEFAULT"}) create(parent, QString::fromUtf8(name));
  // Compared as upper case: "_" sorts after the letters.
  EXPECT_EQ(subkeys(parent), (QStringList{".DEFAULT", "Alpha", "beta", "gamma", "S-1-5-18", "_under"}));

  QString name;
  // Six subkeys have the indexes 0 to 5.
  EXPECT_EQ(RegEnumKeyEx(parent, 6, name), ERROR_NO_MORE_ITEMS);
  quint32 chars = 5;
  EXPECT_EQ(RegEnumKeyEx(parent, 1, name, &chars), ERROR_MORE_DATA);   // "Alpha" needs 6 with its NUL
  chars = 6;
  EXPECT_EQ(RegEnumKeyEx(parent, 1, name, &chars), ERROR_SUCCESS);
  EXPECT_EQ(chars, 5u);

  // The list follows changes made between two calls.
  create(parent, QStringLiteral("delta"));
  // delta sorts between beta (index 2) and gamma, so it takes index 3 and moves gamma to 4.
  EXPECT_EQ(RegEnumKeyEx(parent, 3, name), ERROR_SUCCESS);
  EXPECT_EQ(name, QStringLiteral("delta"));

  HKEY noEnum = HKEY_NULL;
  // A handle with the right to read values does not thereby have the right to list subkeys.
  ASSERT_EQ(open(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Kids"), noEnum, KEY_QUERY_VALUE), ERROR_SUCCESS);
  EXPECT_EQ(RegEnumKeyEx(noEnum, 0, name), ERROR_ACCESS_DENIED);
}

// Covers creation of a whole path, the disposition, the refused paths and the class root seen as a
// part of HKEY_LOCAL_MACHINE.
TEST_F(Registry, CreateKeyReportsDispositionAndMakesThePath) {
  quint32 disposition = 0;
  // SOFTWARE exists already and the three keys below it do not; one call makes all three.
  HKEY deep = create(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\New\\Deeper\\Deepest"), &disposition);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  // The same path in lower case and with a trailing separator must lead to the existing key and
  // not make a second one.
  create(HKEY_LOCAL_MACHINE, QStringLiteral("software\\new\\deeper\\deepest\\"), &disposition);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  // An empty path opens the handle's own key, which always counts as existing.
  create(deep, QString(), &disposition);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

  const PathCase bad[] = {
      {HKEY_LOCAL_MACHINE, QStringLiteral("\\Lead"), ERROR_BAD_PATHNAME},
      {HKEY_LOCAL_MACHINE, QStringLiteral("A\\\\B"), ERROR_BAD_PATHNAME},
      {HKEY_LOCAL_MACHINE, repeated(256), ERROR_INVALID_PARAMETER},
      {handleFromValue(0x7777), QStringLiteral("A"), ERROR_INVALID_HANDLE},
  };
  for (const auto& c : bad) {
    HKEY key = HKEY_NULL;
    EXPECT_EQ(RegCreateKeyEx(c.root, c.path, QString(), 0, KEY_ALL_ACCESS, key), c.want)
        << c.path.left(20).toStdString();
  }
  // 255 characters is the longest key name allowed; create itself checks that the call succeeds.
  create(HKEY_LOCAL_MACHINE, repeated(255));

  // The classes root is HKEY_LOCAL_MACHINE\SOFTWARE\Classes of this computer.
  ASSERT_EQ(writeString(HKEY_CLASSES_ROOT, QStringLiteral("Corvana.Thing\\CLSID"), QString(), QStringLiteral("{1}")),
            ERROR_SUCCESS);
  QString clsid;
  // Written under HKEY_CLASSES_ROOT and read under HKEY_LOCAL_MACHINE, so both paths must lead to
  // the same stored key.
  EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Classes\\Corvana.Thing\\CLSID"), QString(), clsid),
            ERROR_SUCCESS);
  EXPECT_EQ(clsid, QStringLiteral("{1}"));
}

// The world BARE has a computer but no registry. Opening a subkey or reading a value then answers
// ERROR_FILE_NOT_FOUND, listing ends at once, and RegQueryInfoKey succeeds with counts of 0.
TEST_F(Registry, RootsMissingFromTheWorldAreEmptyUntilWritten) {
  world_.reset();   // one world at a time: a World closes the current one when it goes
  world_ = test::worldFromJson(R"({ "local": { "computer": "BARE" } })");
  HKEY key = HKEY_NULL;
  QString name;
  KeyInfo info;
  EXPECT_EQ(open(HKEY_CLASSES_ROOT, QStringLiteral("CLSID"), key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegEnumKeyEx(HKEY_CLASSES_ROOT, 0, name), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(RegQueryValueEx(HKEY_LOCAL_MACHINE, QString(), nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegQueryInfoKey(HKEY_USERS, info), ERROR_SUCCESS);
  EXPECT_EQ(info.subKeys, 0u);

  // The first write has to create the hive's own path, SOFTWARE and Classes, before CLSID. The
  // next two lines see that path from both roots.
  ASSERT_EQ(writeDword(HKEY_CLASSES_ROOT, QStringLiteral("CLSID"), QStringLiteral("n"), 1), ERROR_SUCCESS);
  EXPECT_EQ(subkeys(HKEY_LOCAL_MACHINE), QStringList{QStringLiteral("SOFTWARE")});
  EXPECT_EQ(subkeys(HKEY_CLASSES_ROOT), QStringList{QStringLiteral("CLSID")});
}

// The cases run in order and build on each other: Tree is refused while Leaf is below it, Leaf is
// deleted and then no longer found, and after that Tree can go. In between, a predefined root and
// a malformed path are refused.
TEST_F(Registry, DeleteKeyRefusesKeysWithSubkeys) {
  create(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Tree\\Leaf"));
  HKEY leaf = HKEY_NULL;
  // Opened before the deletions, to see later what a handle answers once its key is gone.
  ASSERT_EQ(open(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Tree\\Leaf"), leaf), ERROR_SUCCESS);

  const PathCase cases[] = {
      {HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Tree"), ERROR_ACCESS_DENIED},
      {HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Tree\\Nothing"), ERROR_FILE_NOT_FOUND},
      {HKEY_LOCAL_MACHINE, QString(), ERROR_ACCESS_DENIED},
      {HKEY_LOCAL_MACHINE, QStringLiteral("\\SOFTWARE"), ERROR_BAD_PATHNAME},
      {HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\tree\\LEAF"), ERROR_SUCCESS},
      {HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Tree\\Leaf"), ERROR_FILE_NOT_FOUND},
      {HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Tree"), ERROR_SUCCESS},
  };
  for (const auto& c : cases) EXPECT_EQ(RegDeleteKey(c.root, c.path), c.want) << c.path.toStdString();

  // The handle outlives its key.
  QString name;
  KeyInfo info;
  HKEY child = HKEY_NULL;
  // ERROR_KEY_DELETED, not ERROR_FILE_NOT_FOUND: the handle is still valid, but the key it stands
  // for no longer exists.
  EXPECT_EQ(RegQueryValueEx(leaf, QStringLiteral("x"), nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
  EXPECT_EQ(RegSetValueEx(leaf, QStringLiteral("x"), REG_DWORD, encodeDword(1)), ERROR_KEY_DELETED);
  EXPECT_EQ(RegEnumKeyEx(leaf, 0, name), ERROR_KEY_DELETED);
  EXPECT_EQ(RegQueryInfoKey(leaf, info), ERROR_KEY_DELETED);
  // Creating below a deleted key is refused before anything is added.
  EXPECT_EQ(RegCreateKeyEx(leaf, QStringLiteral("child"), QString(), 0, KEY_ALL_ACCESS, child), ERROR_KEY_DELETED);
  // The handle itself can still be closed, and has to be, although its key is gone.
  EXPECT_EQ(RegCloseKey(leaf), ERROR_SUCCESS);
  opened_.clear();
}

// {A} has two subkeys, one of them with a value, so the deletion has to go down before {A} itself
// can be removed. {B} lies beside it and must survive.
TEST_F(Registry, DeleteTreeRemovesEverythingBelow) {
  ASSERT_EQ(writeString(HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\{A}\\InprocServer32"), QString(), QStringLiteral("a.so")),
            ERROR_SUCCESS);
  ASSERT_EQ(createKey(HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\{A}\\ProgID")), ERROR_SUCCESS);
  ASSERT_EQ(createKey(HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\{B}")), ERROR_SUCCESS);
  EXPECT_EQ(deleteTree(HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\{A}")), ERROR_SUCCESS);
  QStringList left;
  EXPECT_EQ(enumSubkeys(HKEY_CLASSES_ROOT, QStringLiteral("CLSID"), left), ERROR_SUCCESS);
  EXPECT_EQ(left, QStringList{QStringLiteral("{B}")});
  // The second attempt fails when it opens the top key, which the first one removed.
  EXPECT_EQ(deleteTree(HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\{A}")), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(deleteTree(HKEY_LOCAL_MACHINE, QString()), ERROR_ACCESS_DENIED);

  // A tree whose top cannot be deleted is left whole.
  HKEY root = HKEY_NULL;
  // An empty path gives an ordinary handle to the hive root, which isPredefined does not
  // recognise. deleteTree therefore starts deleting subkeys and is stopped only when it reaches
  // the root.
  ASSERT_EQ(open(HKEY_LOCAL_MACHINE, QString(), root), ERROR_SUCCESS);
  EXPECT_EQ(deleteTree(root, QString()), ERROR_ACCESS_DENIED);
  // CLSID\{B} lies below HKEY_LOCAL_MACHINE, so it is still there only if the subkeys deleted
  // before the refusal were restored.
  EXPECT_TRUE(keyExists(HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\{B}")));
}

TEST_F(Registry, QueryInfoKeyCountsAndLastWrite) {
  // A fixed clock makes the last-write time predictable to the second.
  runtime::FakeClock clock(QDateTime(QDate(2004, 5, 6), QTime(7, 8, 9), Qt::UTC));
  HKEY key = create(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Info"));
  create(key, QStringLiteral("abc"));
  create(key, QStringLiteral("abcdef"));
  // One minute passes between creating the keys and writing the values, so the time checked below
  // can only come from the value writes: 07:08:09 plus 60 * 1000 ms is 07:09:09.
  clock.advance(60 * 1000);
  RegSetValueEx(key, QStringLiteral("four"), REG_BINARY, QByteArray(12, 'x'));
  RegSetValueEx(key, QStringLiteral("sixsix"), REG_DWORD, encodeDword(1));
  KeyInfo info;
  ASSERT_EQ(RegQueryInfoKey(key, info), ERROR_SUCCESS);
  EXPECT_EQ(info.subKeys, 2u);
  // The longest of "abc" and "abcdef" has 6 characters; the NUL is not counted.
  EXPECT_EQ(info.maxSubKeyLen, 6u);
  EXPECT_EQ(info.values, 2u);
  EXPECT_EQ(info.maxValueNameLen, 6u);
  // The larger of 12 bytes (four) and 4 bytes (sixsix). The longest value name and the largest
  // data belong to different values, so the two maxima must be found separately.
  EXPECT_EQ(info.maxValueLen, 12u);
  EXPECT_EQ(info.lastWriteTime, QDateTime(QDate(2004, 5, 6), QTime(7, 9, 9), Qt::UTC));
}

TEST_F(Registry, SeesChangesMadeByAnotherProcess) {
  const QString app = QStringLiteral("SOFTWARE\\Vendor\\App");
  QString text;
  QStringList keys;
  // These first reads matter: if the key store kept their results without noticing outside
  // changes, the checks at the end would still see App.
  ASSERT_EQ(readString(HKEY_LOCAL_MACHINE, app, QStringLiteral("Name"), text), ERROR_SUCCESS);
  ASSERT_EQ(enumSubkeys(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Vendor"), keys), ERROR_SUCCESS);
  ASSERT_EQ(keys, QStringList{QStringLiteral("App")});

  // The reporting engine, say, changes the same world file meanwhile.
  QString error;
  // A second connection to the same world file stands in for the other process.
  auto other = world::Db::open(world_->path(), &error);
  ASSERT_TRUE(other) << error.toStdString();
  // Plain SQL goes past the registry calls, so nothing in this process is told of the change.
  other->exec("DELETE FROM regkeys WHERE name = 'App'");
  // Copies computer and id from the row of Vendor, which makes Other a subkey of Vendor in the
  // place of App.
  other->exec("INSERT INTO regkeys (computerId, parentId, name) SELECT computerId, id, 'Other' FROM regkeys WHERE name = 'Vendor'");
  other.reset();

  EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, app, QStringLiteral("Name"), text), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(enumSubkeys(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Vendor"), keys), ERROR_SUCCESS);
  EXPECT_EQ(keys, QStringList{QStringLiteral("Other")});
}

// Checks that reading converts only matching types: a string read as a number and a number read as
// a string both answer ERROR_INVALID_DATA.
TEST_F(Registry, TypedHelpers) {
  QString text;
  quint32 number = 0;
  EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Vendor\\App"), QStringLiteral("Name"), text), ERROR_SUCCESS);
  // The value is stored with a trailing NUL, which readString takes off.
  EXPECT_EQ(text, QStringLiteral("text"));
  EXPECT_EQ(readDword(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Vendor\\App"), QStringLiteral("Count"), number), ERROR_SUCCESS);
  EXPECT_EQ(number, 5u);
  EXPECT_EQ(readDword(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Vendor\\App"), QStringLiteral("Name"), number), ERROR_INVALID_DATA);
  EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Vendor\\App"), QStringLiteral("Count"), text), ERROR_INVALID_DATA);
  EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Vendor\\None"), QStringLiteral("Name"), text), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(deleteValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Vendor\\App"), QStringLiteral("Count")), ERROR_SUCCESS);
  QStringList names;
  // Count was deleted just before, so only Name is left.
  EXPECT_EQ(enumValueNames(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Vendor\\App"), names), ERROR_SUCCESS);
  EXPECT_EQ(names, QStringList{QStringLiteral("Name")});
  EXPECT_EQ(enumSubkeys(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Vendor\\None"), names), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, CloseKey) {
  HKEY key = HKEY_NULL;
  // Calls RegOpenKeyEx directly and not the fixture's open, so that TearDown does not close the
  // handle again.
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE"), 0, KEY_READ, key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegQueryInfoKey(key, *std::make_unique<KeyInfo>()), ERROR_INVALID_HANDLE);
  // Closing a predefined root succeeds every time, as it is never really opened.
  for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS})
    EXPECT_EQ(RegCloseKey(root), ERROR_SUCCESS);
  // HKEY_NULL is neither a predefined root nor an open handle.
  EXPECT_EQ(RegCloseKey(HKEY_NULL), ERROR_INVALID_HANDLE);
}

// A plain TEST without the fixture, so no world is set up; closing first makes sure that none is
// left open. Reads and writes must then answer an error code and not throw.
TEST(RegistryWithoutWorld, AnswersAnErrorCode) {
  world::close();
  HKEY key = HKEY_NULL;
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE"), 0, KEY_READ, key), ERROR_REGISTRY_IO_FAILED);
  EXPECT_EQ(RegSetValueEx(HKEY_LOCAL_MACHINE, QStringLiteral("x"), REG_SZ, QByteArray()), ERROR_REGISTRY_IO_FAILED);
  // Connecting gives another code than the calls above: without a world even the empty name, which
  // otherwise means this computer, leads to ERROR_BAD_NETPATH.
  EXPECT_EQ(RegConnectRegistry(QString(), HKEY_LOCAL_MACHINE, key), ERROR_BAD_NETPATH);
}
