/*
 * Runs directory queries through ADO and hands the records to a callback one at a time. A Session
 * opens the connection once; its Query sets up the command, executes it and reads the record set
 * in batches. Run wraps one Session around one query and adds the warning. Errors from opening and
 * querying stay inside: a failed opening is remembered in the session, a refused query is answered
 * with false.
 */
#include "main-window/directorysearch.h"

#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "platform/ui/ui.h"

namespace com = platform::com;
namespace ui = platform::ui;

namespace directorysearch {

namespace {

// Records read from the record set at a time.
constexpr qint32 kRowsPerFetch = 500;

const char kSearchFailed[] =
    "The Active Directory database could not be partially queried.  You may be experiencing network difficulties, or you may "
    "have insufficient rights (e.g. READ) on the objects you are attempting to query.  Verify that you have sufficient rights "
    "on the Active Directory Access Control Lists (ACLs), and check network connectivity and name resolution.";

}  // namespace

// open becomes true only after each step of the constructor has succeeded. Query tests it first,
// since connection and command may be null otherwise.
struct Session::Impl {
  com::Object connection, command;
  bool open = false;
};

Session::Session() : d_(std::make_unique<Impl>()) {
  try {
    d_->connection = com::CreateObject(QStringLiteral("ADODB.Connection"));
    d_->connection.put("Provider", QStringLiteral("ADsDSOObject"));
    d_->connection.call("Open", {QStringLiteral("DS Query")});
    d_->command = com::CreateObject(QStringLiteral("ADODB.Command"));
    d_->command.put("ActiveConnection", QVariant::fromValue(d_->connection));
    d_->open = true;
  } catch (const com::Error&) {
    // Every query of this session then answers that it could not run.
  }
}

// The command is released first because it refers to the connection. The connection may be null or
// never opened, hence the test and the swallowed error.
Session::~Session() {
  d_->command.release();
  try {
    if (d_->connection) d_->connection.call("Close");
  } catch (const com::Error&) {
  }
  d_->connection.release();
}

bool Session::Query(const QString& queryText, const std::function<void(const QVariantList&)>& row, int sizeLimit) {
  if (!d_->open) return false;
  // "<base>;filter;attributes;scope": the attributes after the base's ">".
  const QStringList parts = queryText.mid(queryText.lastIndexOf(QLatin1Char('>')) + 1).split(QLatin1Char(';'));
  // For "...>;(objectClass=contact);cn,canonicalName;subtree" the part after ">" splits into an
  // empty text, the filter, the attributes and the scope, so index 2 holds the attributes.
  const QStringList attributes = parts.value(2).split(QLatin1Char(','), Qt::SkipEmptyParts);
  com::Object records;
  try {
    d_->command.put("CommandText", queryText);
    const com::Object properties = d_->command.call("Properties").value<com::Object>();
    // The properties govern Execute, so they are set before it, and anew for each query because
    // the session shares one command.
    properties.call("Item", {QStringLiteral("Page Size")}).value<com::Object>().put("Value", kPageSize);
    properties.call("Item", {QStringLiteral("Size Limit")}).value<com::Object>().put("Value", sizeLimit);
    // The records are read once, front to back: the record set need not keep them.
    properties.call("Item", {QStringLiteral("Cache Results")}).value<com::Object>().put("Value", false);
    records = d_->command.call("Execute").value<com::Object>();
    // Thrown to reach the handler below, so that a missing record set counts as a refused query.
    if (records.isNull()) throw com::Error::of(platform::E_FAIL);
  } catch (const com::Error&) {
    return false;
  }
  try {
    // The records are fetched a batch at a time, each field's values in one list.
    const QVariant fields = attributes;
    QVariantList values;
    while (!records.get("EOF").toBool()) {
      // GetRows answers one list per field, not per record, with the fields in the order asked
      // for. 1200 records arrive as batches of 500, 500 and 200, and the inner loop turns them
      // back into records.
      const QVariantList batch = records.call("GetRows", {kRowsPerFetch, QVariant(), fields}).toList();
      const qsizetype count = batch.isEmpty() ? 0 : batch.front().toList().size();
      // Without this an empty batch that leaves EOF unset would repeat forever.
      if (count == 0) break;
      std::vector<QVariantList> columns;
      columns.reserve(size_t(batch.size()));
      for (const QVariant& field : batch) columns.push_back(field.toList());
      for (qsizetype r = 0; r < count; ++r) {
        values.clear();
        for (const QVariantList& column : columns) values << column.value(r);
        row(values);
      }
    }
  } catch (const com::Error&) {
    // A failing end test or fetch ends the reading.
  }
  try {
    records.call("Close");
  } catch (const com::Error&) {
  }
  // Also true when the reading broke off part way; row has then received only the records before
  // the failure.
  return true;
}

void WarnSearchFailed() { ui::MsgBox(QString::fromLatin1(kSearchFailed), ui::vbExclamation | ui::vbOKOnly); }

bool Run(const QString& queryText, const std::function<void(const QVariantList&)>& row, int sizeLimit) {
  Session session;
  if (session.Query(queryText, row, sizeLimit)) return true;
  WarnSearchFailed();
  return false;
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
    // In "example.com/Sales/Laser" the slashes at 11 and 17 enclose the 5 characters "Sales". With
    // a single slash, as in "example.com/Laser", nothing lies between, and location keeps the
    // value it had.
    if (slashes.size() > 1) location = text.mid(slashes.front() + 1, slashes.back() - slashes.front() - 1);
  }
  return location;
}

QString LdapPath(const QString& server, const QString& dn) {
  // dn is expected with bare slashes; one already written "\/" would gain a second backslash.
  QString escaped = dn;
  escaped.replace(QLatin1Char('/'), QStringLiteral("\\/"));
  return QStringLiteral("LDAP://") + server + QLatin1Char('/') + escaped;
}

}  // namespace directorysearch
