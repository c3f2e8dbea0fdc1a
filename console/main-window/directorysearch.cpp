#include "main-window/directorysearch.h"

#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "platform/ui/ui.h"

namespace com = platform::com;
namespace ui = platform::ui;

namespace directorysearch {

namespace {

const char kSearchFailed[] =
    "The Active Directory database could not be partially queried.  You may be experiencing network difficulties, or you may "
    "have insufficient rights (e.g. READ) on the objects you are attempting to query.  Verify that you have sufficient rights "
    "on the Active Directory Access Control Lists (ACLs), and check network connectivity and name resolution.";

// The record set closed, the command released, the connection closed; each step with errors ignored.
void closeQuietly(com::Object& records, com::Object& command, com::Object& connection) {
  try {
    if (records) records.call("Close");
  } catch (const com::Error&) {
  }
  records.release();
  command.release();
  try {
    if (connection) connection.call("Close");
  } catch (const com::Error&) {
  }
  connection.release();
}

}  // namespace

bool Run(const QString& queryText, const std::function<void(const QVariantList&)>& row, int sizeLimit) {
  // "<base>;filter;attributes;scope": the attributes after the base's ">".
  const QStringList parts = queryText.mid(queryText.lastIndexOf(QLatin1Char('>')) + 1).split(QLatin1Char(';'));
  const QStringList attributes = parts.value(2).split(QLatin1Char(','), Qt::SkipEmptyParts);
  com::Object connection, command, records;
  try {
    connection = com::CreateObject(QStringLiteral("ADODB.Connection"));
    connection.put("Provider", QStringLiteral("ADsDSOObject"));
    connection.call("Open", {QStringLiteral("DS Query")});
    command = com::CreateObject(QStringLiteral("ADODB.Command"));
    command.put("ActiveConnection", QVariant::fromValue(connection));
    command.put("CommandText", queryText);
    const com::Object properties = command.call("Properties").value<com::Object>();
    properties.call("Item", {QStringLiteral("Page Size")}).value<com::Object>().put("Value", kPageSize);
    properties.call("Item", {QStringLiteral("Size Limit")}).value<com::Object>().put("Value", sizeLimit);
    records = command.call("Execute").value<com::Object>();
    if (records.isNull()) throw com::Error::of(platform::E_FAIL);
  } catch (const com::Error&) {
    ui::MsgBox(QString::fromLatin1(kSearchFailed), ui::vbExclamation | ui::vbOKOnly);
    closeQuietly(records, command, connection);
    return false;
  }
  try {
    QVariantList values;
    while (!records.get("EOF").toBool()) {
      values.clear();
      for (const QString& attribute : attributes) values << records.call("Collect", {attribute});
      row(values);
      records.call("MoveNext");
    }
  } catch (const com::Error&) {
    // A failing end test or move ends the reading.
  }
  closeQuietly(records, command, connection);
  return true;
}

QString LocationText(const QVariant& canonicalName) {
  QString location;
  const QVariantList values = canonicalName.typeId() == QMetaType::QVariantList ? canonicalName.toList()
                              : canonicalName.isNull()                          ? QVariantList{}
                                                                                : QVariantList{canonicalName};
  for (const QVariant& value : values) {
    const QString text = value.toString();
    // A "/" inside a name is written "\/" and separates nothing.
    std::vector<int> slashes;
    for (int i = 0; i < text.size(); ++i) {
      if (text[i] == QLatin1Char('\\')) ++i;
      else if (text[i] == QLatin1Char('/')) slashes.push_back(i);
    }
    if (slashes.empty()) {
      location = text;
      continue;
    }
    if (slashes.size() > 1) location = text.mid(slashes.front() + 1, slashes.back() - slashes.front() - 1);
  }
  return location;
}

QString LdapPath(const QString& server, const QString& dn) {
  QString escaped = dn;
  escaped.replace(QLatin1Char('/'), QStringLiteral("\\/"));
  return QStringLiteral("LDAP://") + server + QLatin1Char('/') + escaped;
}

}  // namespace directorysearch
