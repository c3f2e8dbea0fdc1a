// The ADO objects as the console and scripts drive them: by member name,
// created by ProgID once registered.
#include "platform/ado/adoobjects_p.h"
#include "platform/com/automation.h"
#include "platform/com/factory.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <array>

using namespace platform;
using platform::com::Object;

namespace {

// Drives the Connection, Command and Recordset objects by member name against a small directory
// that is loaded afresh for every test. The usual path is a connection given its provider and
// opened, a command given that connection and a text, Execute, and then a recordset read by moving
// through it or with GetRows. The command text fixes the columns and their order, while properties
// such as Sort On are put on the command before it runs. Failures arrive as com::Error, which
// errorOf turns into a number that a test can compare.
class AdoObjects : public ::testing::Test {
protected:
  void SetUp() override { world_ = test::worldFrom(QStringLiteral("directory-search.json")); }

  static Object make(QObject* o) { return Object::wrap(o, true); }
  // A QVariant that holds no Object gives a default-constructed one, so a member returning the
  // wrong type shows up at the next call on the result, not here.
  static Object obj(const QVariant& v) { return v.value<Object>(); }

  // Connection and command as every search of the console makes them.
  Object command(const QString& text, int pageSize = 10000, int sizeLimit = 10000) {
    // Every call replaces the fixture's connection; the member keeps the latest one, so a test can
    // go on using it beside the returned command.
    connection_ = make(new ado::AdoConnection);
    // The provider has to be set before Open: a bare "DS Query" without one raises
    // adErrProviderNotFound.
    connection_.put("Provider", QStringLiteral("ADsDSOObject"));
    connection_.call("Open", {QStringLiteral("DS Query")});
    Object cmd = make(new ado::AdoCommand);
    cmd.put("ActiveConnection", QVariant::fromValue(connection_));
    cmd.put("CommandText", text);
    Object props = obj(cmd.call("Properties"));
    // The cast gives the value the width of a VBScript Integer. The default 10000 fits; an
    // argument above 32767 would not survive it.
    obj(props.call("Item", {QStringLiteral("Page Size")})).put("Value", qint16(pageSize));
    obj(props.call("Item", {QStringLiteral("Size Limit")})).put("Value", qint16(sizeLimit));
    return cmd;
  }

  // Gives S_OK when f raises nothing, so a comparison with an error code also fails if the call
  // unexpectedly succeeds. Exceptions other than com::Error pass through to the test framework.
  static HRESULT errorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const com::Error& e) {
      return e.number;
    }
    return S_OK;
  }

  // Declared before connection_ because members are destroyed in reverse order: the connection
  // goes while the directory still exists.
  std::unique_ptr<test::World> world_;
  Object connection_;
};

// Finds four accounts. The class alone would add the computer WS01, and the category alone would
// add Carl Poe, who is not a user. The columns are samAccountName 0, adsPath 1 and cn 2, and the
// tests below rely on these ordinals.
const QString kUsers = QStringLiteral(
    "<LDAP://DC1/DC=corp,DC=example,DC=test>;(&(objectClass=user)(objectCategory=person));samAccountName,adsPath,cn;subtree");

}  // namespace

TEST_F(AdoObjects, ACommandReadsItsRowsThroughFieldsUntilEOF) {
  Object cmd = command(kUsers);
  // Properties is fetched again here, so the value must reach the command itself and not just the
  // collection returned by this call; the sorted names below depend on it.
  obj(obj(cmd.call("Properties")).call("Item", {QStringLiteral("Sort On")})).put("Value", QStringLiteral("samAccountName"));
  Object rs = obj(cmd.call("Execute"));
  EXPECT_FALSE(rs.get("BOF").toBool());
  QStringList names, paths;
  Object fields = obj(rs.call("Fields"));
  EXPECT_EQ(fields.get("Count").toInt(), 3);
  Object name = obj(fields.call("Item", {QStringLiteral("SAMACCOUNTNAME")}));
  // The look-up ignores case, but Name keeps the spelling of the command text, not the one asked
  // for.
  EXPECT_EQ(name.get("Name").toString(), QStringLiteral("samAccountName"));
  while (!rs.get("EOF").toBool()) {
    names << name.get("Value").toString();   // a field follows the current row
    paths << rs.call("Collect", {QStringLiteral("adsPath")}).toString();
    rs.call("MoveNext");
  }
  EXPECT_EQ(names, (QStringList{"alee", "bstone", "jsmith", "zoe"}));
  EXPECT_EQ(paths[0], QStringLiteral("LDAP://DC1/CN=Ann Lee,OU=Staff,DC=corp,DC=example,DC=test"));
  EXPECT_EQ(rs.get("RecordCount").toInt(), 4);
  // The loop stopped at EOF, one step past the last row. Moving further and reading a field both
  // need a current row, so both are refused.
  EXPECT_EQ(errorOf([&] { rs.call("MoveNext"); }), adErrNoCurrentRecord);
  EXPECT_EQ(errorOf([&] { name.get("Value"); }), adErrNoCurrentRecord);
  EXPECT_EQ(errorOf([&] { fields.call("Item", {QStringLiteral("mail")}); }), adErrItemNotFound);
  // Three columns give the ordinals 0 to 2; 7 fails just as an attribute that was not selected
  // does.
  EXPECT_EQ(errorOf([&] { fields.call("Item", {7}); }), adErrItemNotFound);
  rs.call("MoveFirst");
  EXPECT_EQ(obj(fields.call("Item", {1})).get("Value").toString(), paths[0]);
  rs.call("Close");
  EXPECT_EQ(rs.get("State").toInt(), 0);
  EXPECT_EQ(errorOf([&] { rs.get("EOF"); }), adErrObjectClosed);
  // The field was obtained while the recordset was open, and closing the recordset invalidates it
  // too.
  EXPECT_EQ(errorOf([&] { name.get("Value"); }), adErrObjectClosed);
}

TEST_F(AdoObjects, GetRowsReadsTheRecordsInBatchesByField) {
  Object cmd = command(kUsers);
  obj(obj(cmd.call("Properties")).call("Item", {QStringLiteral("Sort On")})).put("Value", QStringLiteral("samAccountName"));
  Object rs = obj(cmd.call("Execute"));
  rs.call("MoveNext");
  // Three records asked for, two fields in the order given.
  QVariantList batch = rs.call("GetRows", {3, QVariant(), QStringList{"cn", "SAMACCOUNTNAME"}}).toList();
  ASSERT_EQ(batch.size(), 2);
  // The outer list runs over fields and the inner one over records. Reading starts at the current
  // row, so after one MoveNext the three records are bstone, jsmith and zoe, and alee is left out.
  EXPECT_EQ(batch[0].toStringList(), (QStringList{"Bob Stone", "Smith, John", "Zoë Ärnström"}));
  EXPECT_EQ(batch[1].toStringList(), (QStringList{"bstone", "jsmith", "zoe"}));
  EXPECT_TRUE(rs.get("EOF").toBool());
  EXPECT_EQ(errorOf([&] { rs.call("GetRows"); }), adErrNoCurrentRecord);

  // Every record left and every column, by default; one field by ordinal.
  rs.call("MoveFirst");
  batch = rs.call("GetRows").toList();
  ASSERT_EQ(batch.size(), 3);
  EXPECT_EQ(batch[0].toStringList(), (QStringList{"alee", "bstone", "jsmith", "zoe"}));
  EXPECT_EQ(batch[2].toList().size(), 4);
  rs.call("MoveFirst");
  // A single ordinal still gives a list of fields, here with one entry; -1 asks for all the
  // remaining records.
  batch = rs.call("GetRows", {-1, QVariant(), 1}).toList();
  ASSERT_EQ(batch.size(), 1);
  EXPECT_EQ(batch[0].toList().front().toString(), QStringLiteral("LDAP://DC1/CN=Ann Lee,OU=Staff,DC=corp,DC=example,DC=test"));

  rs.call("MoveFirst");
  EXPECT_EQ(errorOf([&] { rs.call("GetRows", {1, QVariant(), QStringLiteral("mail")}); }), adErrItemNotFound);
  // The second argument is the start. The calls that succeed leave it empty, which means the
  // current row; the number 2 is refused.
  EXPECT_EQ(errorOf([&] { rs.call("GetRows", {1, 2}); }), E_INVALIDARG);
  EXPECT_FALSE(rs.get("EOF").toBool()) << "a refused call reads nothing";
}

TEST_F(AdoObjects, WithoutItsCacheARecordsetReadsForwardAndMovingBackRunsTheSearchAgain) {
  Object cmd = command(kUsers, 2);
  Object props = obj(cmd.call("Properties"));
  obj(props.call("Item", {QStringLiteral("Sort On")})).put("Value", QStringLiteral("samAccountName"));
  obj(props.call("Item", {QStringLiteral("Cache Results")})).put("Value", false);
  Object rs = obj(cmd.call("Execute"));
  Object name = obj(obj(rs.call("Fields")).call("Item", {QStringLiteral("samAccountName")}));
  // Three records over two pages of two, then the fourth through its field.
  EXPECT_EQ(rs.call("GetRows", {3, QVariant(), QStringLiteral("samAccountName")}).toList().front().toStringList(),
            (QStringList{"alee", "bstone", "jsmith"}));
  // The second page held jsmith and zoe. GetRows took only jsmith from it, so zoe must remain as
  // the current row.
  EXPECT_EQ(name.get("Value").toString(), QStringLiteral("zoe"));
  // Asking for the count in the middle of reading must not move the position: the single MoveNext
  // that follows goes from zoe to EOF.
  EXPECT_EQ(rs.get("RecordCount").toInt(), 4);
  rs.call("MoveNext");
  EXPECT_TRUE(rs.get("EOF").toBool());
  EXPECT_FALSE(rs.get("BOF").toBool());
  rs.call("MoveFirst");
  EXPECT_EQ(name.get("Value").toString(), QStringLiteral("alee"));
  EXPECT_EQ(rs.call("GetRows").toList().front().toStringList(), (QStringList{"alee", "bstone", "jsmith", "zoe"}));
  EXPECT_EQ(rs.get("RecordCount").toInt(), 4);
}

TEST_F(AdoObjects, AnEmptyResultIsAtBothEnds) {
  Object rs = obj(command(QStringLiteral("<LDAP://DC1>;(sn=Nobody);cn")).call("Execute"));
  EXPECT_TRUE(rs.get("EOF").toBool());
  EXPECT_TRUE(rs.get("BOF").toBool());
  EXPECT_EQ(rs.get("RecordCount").toInt(), 0);
}

TEST_F(AdoObjects, FailuresRaiseTheProvidersErrors) {
  EXPECT_EQ(errorOf([&] { command(QStringLiteral("<LDAP://DC1>;(cn=a;cn")).call("Execute"); }), DB_E_ERRORSINCOMMAND);
  // Here the attribute list stands where the filter belongs, which is reported like the unbalanced
  // filter above.
  EXPECT_EQ(errorOf([&] { command(QStringLiteral("<LDAP://DC1>;cn")).call("Execute"); }), DB_E_ERRORSINCOMMAND);
  EXPECT_EQ(errorOf([&] { command(QStringLiteral("<LDAP://DOWN>;(cn=a);cn")).call("Execute"); }), DB_E_NOTABLE);
  EXPECT_EQ(errorOf([&] { command(QStringLiteral("<LDAP://DC1/OU=Gone,DC=corp,DC=example,DC=test>;(cn=a);cn")).call("Execute"); }),
            DB_E_NOTABLE);

  Object c = make(new ado::AdoConnection);
  EXPECT_EQ(errorOf([&] { c.call("Open", {QStringLiteral("DS Query")}); }), adErrProviderNotFound);
  Object cmd = make(new ado::AdoCommand);
  cmd.put("CommandText", kUsers);
  EXPECT_EQ(errorOf([&] { cmd.call("Execute"); }), adErrInvalidConnection);
  EXPECT_EQ(errorOf([&] { cmd.put("ActiveConnection", QStringLiteral("DS Query")); }), adErrInvalidConnection);
  c.put("Provider", QStringLiteral("ADsDSOObject"));
  // A closed connection is accepted on assignment; its state is checked only when the command
  // executes. A plain string without a provider was already refused at the put above.
  cmd.put("ActiveConnection", QVariant::fromValue(c));
  EXPECT_EQ(errorOf([&] { cmd.call("Execute"); }), adErrInvalidConnection) << "the connection is not open";
  c.call("Open", {QStringLiteral("DS Query")});
  EXPECT_EQ(errorOf([&] { c.put("Provider", QStringLiteral("Microsoft.Jet.OLEDB.4.0")); }), adErrObjectOpen);
  Object props = obj(cmd.call("Properties"));
  EXPECT_EQ(errorOf([&] { props.call("Item", {QStringLiteral("Page Sise")}); }), adErrItemNotFound);
  EXPECT_EQ(errorOf([&] { obj(props.call("Item", {QStringLiteral("Page Size")})).put("Value", QStringLiteral("many")); }),
            DISP_E_TYPEMISMATCH);
  // The refused calls above must leave the command usable: with its connection now open, it runs
  // and finds the four accounts.
  Object rs = obj(cmd.call("Execute"));
  EXPECT_EQ(rs.get("RecordCount").toInt(), 4);
  c.call("Close");
  EXPECT_EQ(errorOf([&] { c.call("Execute", {kUsers}); }), adErrInvalidConnection);
}

TEST_F(AdoObjects, ARecordsetOpensACommandTextOnAConnection) {
  command(kUsers);   // opens connection_
  Object rs = make(new ado::AdoRecordset);
  EXPECT_EQ(rs.get("State").toInt(), 0);
  rs.call("Open", {kUsers, QVariant::fromValue(connection_)});
  EXPECT_EQ(rs.get("RecordCount").toInt(), 4);
  EXPECT_EQ(errorOf([&] { rs.call("Open", {kUsers, QVariant::fromValue(connection_)}); }), adErrObjectOpen);
}

// Scripts often give the connection as its string, and name the provider in it.
TEST_F(AdoObjects, AConnectionStringNamesItsProvider) {
  Object rs = make(new ado::AdoRecordset);
  rs.call("Open", {kUsers, QStringLiteral("Provider=ADsDSOObject")});
  EXPECT_EQ(rs.get("RecordCount").toInt(), 4);
  Object other = make(new ado::AdoRecordset);
  // The recordset makes its connection from the string alone, so a string without a Provider part
  // has nothing to run the command with.
  EXPECT_EQ(errorOf([&] { other.call("Open", {kUsers, QStringLiteral("DS Query")}); }), adErrProviderNotFound);
  EXPECT_EQ(errorOf([&] { other.call("Open", {kUsers, QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb")}); }),
            adErrProviderNotFound);
  Object c = make(new ado::AdoConnection);
  c.call("Open", {QStringLiteral("Provider=ADsDSOObject;User ID=;Password=")});
  EXPECT_EQ(c.get("Provider").toString(), QStringLiteral("ADsDSOObject"));
  EXPECT_EQ(obj(c.call("Execute", {kUsers})).get("RecordCount").toInt(), 4);
}

TEST_F(AdoObjects, ScriptsCreateThemByProgId) {
  const std::array<com::ClassFactory, 3> classes = {com::factoryOf<ado::AdoConnection>(), com::factoryOf<ado::AdoCommand>(),
                                                    com::factoryOf<ado::AdoRecordset>()};
  // Registration has to succeed before CreateObject can resolve the ProgIDs, so a failure here
  // ends the test at once.
  ASSERT_EQ(com::registerClasses(classes, com::ServerKind::InProcess, QStringLiteral(MSADO_MODULE)), S_OK);
  Object c = com::CreateObject(QStringLiteral("ADODB.Connection"));
  c.put("Provider", QStringLiteral("ADsDSOObject"));
  c.call("Open", {QStringLiteral("DS Query")});
  Object cmd = com::CreateObject(QStringLiteral("ADODB.Command"));
  cmd.put("ActiveConnection", QVariant::fromValue(c));
  cmd.put("CommandText", kUsers);
  EXPECT_EQ(obj(cmd.call("Execute")).get("RecordCount").toInt(), 4);
  EXPECT_FALSE(com::CreateObject(QStringLiteral("ADODB.Recordset")).isNull());
}
