/*
 * Lets tests look at and change a directory from outside the sheet under test. Reads and writes
 * alike go through a new binding to a path on the same server, so they meet what is stored and not
 * what a sheet still holds in memory. The fixture builds one console per test and hands out
 * contexts whose callbacks append to the fixture's own vectors, so a context must not be used
 * after its test has ended.
 */
#include "console/ad-editors/tests/sheetstest.h"

#include "platform/adsi/adsi.h"
#include "platform/com/error.h"
#include "platform/fixtures/fixtures.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace sheetstest {

namespace adsi = platform::adsi;

QString pathOf(const QString& dn) { return QStringLiteral("LDAP://DC1/") + dn; }

platform::com::Object fresh(const QString& dn) { return adsi::GetObject(pathOf(dn)); }

QStringList values(const QString& dn, const QString& attribute) {
  QStringList out;
  try {
    // GetEx raises an error for an attribute without values; the catch turns that into an empty
    // list, so a test can simply compare with empty.
    for (const QVariant& v : fresh(dn).call("GetEx", {attribute}).toList()) out << v.toString();
  } catch (const platform::com::Error&) {
  }
  return out;
}

QString value(const QString& dn, const QString& attribute) { return values(dn, attribute).join(QLatin1Char('|')); }

void setAttribute(const QString& dn, const QString& attribute, const QVariant& value) {
  // Both calls need this one object: Put and PutEx change only its property cache, and SetInfo
  // writes that cache to the directory.
  const platform::com::Object o = fresh(dn);
  if (value.isValid()) o.call("Put", {attribute, value});
  else o.call("PutEx", {adsi::ADS_PROPERTY_CLEAR, attribute, 1});
  o.call("SetInfo");
}

void refuseDirectory(int count) {
  const QJsonObject faults = QJsonDocument::fromJson(
      QStringLiteral(R"({"faults": [{"computer": "DC1", "call": "ldap", "code": 5, "count": %1}]})").arg(count).toUtf8()).object();
  QString error;
  // A failed ASSERT returns from this helper only, so the calling test runs on after it.
  ASSERT_TRUE(platform::fixtures::addFixture(faults, &error)) << error.toStdString();
}

void deleteObject(const QString& parentDn, const QString& cls, const QString& rdn) {
  fresh(parentDn).call("Delete", {cls, rdn});
}

void SheetsTest::SetUp() {
  console = std::make_unique<directorytest::Console>(QStringLiteral(SHEETS_FIXTURE));
  console->registerDirectoryQueries();
  console->choose(QStringLiteral("CORP"));
}

void SheetsTest::TearDown() { console.reset(); }

SheetContext SheetsTest::contextFor(const QString& name, const QString& dn, int viewType) {
  SheetContext c;
  // With an empty dn the name is ignored, and the object's name, path and list item keep their
  // defaults.
  if (!dn.isEmpty()) {
    c.objectName = name;
    c.objectPath = pathOf(dn);
    c.listItem = ListItem{name, c.objectPath, 2, {name, QStringLiteral("Staff")}};
  }
  c.domainEntry = QStringLiteral("CORP");
  c.pdc = QStringLiteral("\\\\DC1");
  c.domainDN = kDomainDn;
  c.targetContainer = pathOf(kStaff);
  c.viewType = viewType;
  c.ouName = QStringLiteral("Staff");
  c.addToList = [this](const ListItem& item) { added.push_back(item); };
  c.changeInList = [this](const QString& key, const ListItem& item) { changed.emplace_back(key, item); };
  c.openReporter = [this](const std::optional<ListItem>&, int category) { reports.push_back(category); };
  return c;
}

}  // namespace sheetstest
