#include "console/directory/directorysearch.h"

#include "console/directory/domainlookup.h"

#include "platform/com/automation.h"
#include "platform/com/error.h"

namespace com = platform::com;

namespace directorysearch {

QString SearchBase(const QString& controller, const QString& dn) {
  return QStringLiteral("<LDAP://") + controller.mid(2) + QLatin1Char('/') + dn;
}

QVariant Row::value(const QString& field) const {
  try {
    auto it = fields_.find(field);
    if (it == fields_.end()) {
      const com::Object fields = recordset_.call(QStringLiteral("Fields")).value<com::Object>();
      it = fields_.insert(field, fields.call(QStringLiteral("Item"), {field}).value<com::Object>());
    }
    return it->get(QStringLiteral("Value"));
  } catch (const com::Error&) {
    return {};
  }
}

Search::Search() {
  connection_ = com::CreateObject(QStringLiteral("ADODB.Connection"));
  connection_.put(QStringLiteral("Provider"), QStringLiteral("ADsDSOObject"));
  connection_.call(QStringLiteral("Open"), {QStringLiteral("DS Query")});
  command_ = com::CreateObject(QStringLiteral("ADODB.Command"));
  command_.put(QStringLiteral("ActiveConnection"), QVariant::fromValue(connection_));
}

Search::~Search() {
  command_.release();
  try {
    connection_.call(QStringLiteral("Close"));
  } catch (const com::Error&) {
    // Released below all the same.
  }
}

void Search::run(const QString& commandText, const std::function<void(const Row&)>& visit) {
  command_.put(QStringLiteral("CommandText"), commandText);
  modMain::SetADOSearchLimits(command_);
  const com::Object recordset = command_.call(QStringLiteral("Execute")).value<com::Object>();
  try {
    const Row row(recordset);
    while (!recordset.get(QStringLiteral("EOF")).toBool()) {
      visit(row);
      recordset.call(QStringLiteral("MoveNext"));
    }
  } catch (const com::Error&) {
    // A recordset that can no longer be read ends the rows.
  }
  try {
    recordset.call(QStringLiteral("Close"));
  } catch (const com::Error&) {
  }
}

bool TryRun(const QString& commandText, const std::function<void(const Row&)>& visit) {
  try {
    Search search;
    search.run(commandText, visit);
    return true;
  } catch (const com::Error&) {
    return false;
  }
}

}  // namespace directorysearch
