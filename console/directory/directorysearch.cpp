#include "console/directory/directorysearch.h"

#include "console/directory/domainlookup.h"

#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "platform/ui/ui.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <optional>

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

// The directory query provider's connection and a command on it; raises
// com::Error when either cannot be had.
void openQueryConnection(com::Object& connection, com::Object& command) {
  connection = com::CreateObject(QStringLiteral("ADODB.Connection"));
  connection.put(QStringLiteral("Provider"), QStringLiteral("ADsDSOObject"));
  connection.call(QStringLiteral("Open"), {QStringLiteral("DS Query")});
  command = com::CreateObject(QStringLiteral("ADODB.Command"));
  command.put(QStringLiteral("ActiveConnection"), QVariant::fromValue(connection));
}

// The command released and the connection closed, a failing close ignored.
void closeQueryConnection(com::Object& connection, com::Object& command) {
  command.release();
  try {
    if (connection) connection.call(QStringLiteral("Close"));
  } catch (const com::Error&) {
    // Released below all the same.
  }
  connection.release();
}

// Reads the records front to back, a batch at a time (fields: the fields
// to fetch, null for all of them in order, each field's values in one
// list), handing each record's values to visit; a failing end test or fetch
// ends the reading. The records are closed after, a failing close ignored.
void readRecords(const com::Object& records, const QVariant& fields, const std::function<void(QVariantList&)>& visit) {
  try {
    QVariantList values;
    while (!records.get(QStringLiteral("EOF")).toBool()) {
      const QVariantList batch = records.call(QStringLiteral("GetRows"), {kRowsPerFetch, QVariant(), fields}).toList();
      const qsizetype count = batch.isEmpty() ? 0 : batch.front().toList().size();
      if (count == 0) break;
      std::vector<QVariantList> columns;
      columns.reserve(size_t(batch.size()));
      for (const QVariant& field : batch) columns.push_back(field.toList());
      for (qsizetype r = 0; r < count; ++r) {
        values.clear();
        for (const QVariantList& column : columns) values << column.value(r);
        visit(values);
      }
    }
  } catch (const com::Error&) {
    // What was read stays.
  }
  try {
    records.call(QStringLiteral("Close"));
  } catch (const com::Error&) {
  }
}

}  // namespace

QString searchBase(const QString& controller, const QString& dn) {
  return QStringLiteral("<LDAP://") + controller.mid(2) + QLatin1Char('/') + dn;
}

qsizetype Row::column(const QString& field) const {
  for (const auto& [name, at] : asked_)
    if (name == field) return at;
  qsizetype at = -1;
  for (qsizetype i = 0; i < fields_.size() && at < 0; ++i)
    if (fields_[i].compare(field, Qt::CaseInsensitive) == 0) at = i;
  asked_.emplace_back(field, at);
  return at;
}

const QVariant& Row::value(const QString& field) const {
  static const QVariant kNone;
  const qsizetype at = column(field);
  return at >= 0 && at < values_.size() ? values_[at] : kNone;
}

Search::Search() { openQueryConnection(connection_, command_); }

Search::~Search() { closeQueryConnection(connection_, command_); }

void Search::run(const QString& commandText, const std::function<void(const Row&)>& visit) {
  command_.put(QStringLiteral("CommandText"), commandText);
  modMain::SetADOSearchLimits(command_);
  const com::Object recordset = command_.call(QStringLiteral("Execute")).value<com::Object>();
  // The fields' names once, then the records' values.
  QStringList names;
  try {
    const com::Object fields = recordset.call(QStringLiteral("Fields")).value<com::Object>();
    const qint32 count = fields.get(QStringLiteral("Count")).toInt();
    for (qint32 i = 0; i < count; ++i)
      names << fields.call(QStringLiteral("Item"), {i}).value<com::Object>().get(QStringLiteral("Name")).toString();
  } catch (const com::Error&) {
    // Without names no field can be read: the records still end the search.
  }
  Row row(names);
  readRecords(recordset, QVariant(), [&](QVariantList& values) {
    row.values_.swap(values);
    visit(row);
    row.values_.swap(values);
  });
}

bool tryRun(const QString& commandText, const std::function<void(const Row&)>& visit) {
  try {
    Search search;
    search.run(commandText, visit);
    return true;
  } catch (const com::Error&) {
    return false;
  }
}

struct Session::Impl {
  com::Object connection, command;
  bool open = false;
};

Session::Session() : d_(std::make_unique<Impl>()) {
  try {
    openQueryConnection(d_->connection, d_->command);
    d_->open = true;
  } catch (const com::Error&) {
    // Every query of this session then answers that it could not run.
  }
}

Session::~Session() { closeQueryConnection(d_->connection, d_->command); }

bool Session::query(const QString& queryText, const std::function<void(const QVariantList&)>& row, int sizeLimit) {
  if (!d_->open) return false;
  // "<base>;filter;attributes;scope": the attributes after the base's ">".
  const QStringList parts = queryText.mid(queryText.lastIndexOf(QLatin1Char('>')) + 1).split(QLatin1Char(';'));
  const QStringList attributes = parts.value(2).split(QLatin1Char(','), Qt::SkipEmptyParts);
  com::Object records;
  try {
    d_->command.put("CommandText", queryText);
    const com::Object properties = d_->command.call("Properties").value<com::Object>();
    properties.call("Item", {QStringLiteral("Page Size")}).value<com::Object>().put("Value", kPageSize);
    properties.call("Item", {QStringLiteral("Size Limit")}).value<com::Object>().put("Value", sizeLimit);
    // The records are read once, front to back: the record set need not keep them.
    properties.call("Item", {QStringLiteral("Cache Results")}).value<com::Object>().put("Value", false);
    records = d_->command.call("Execute").value<com::Object>();
    if (records.isNull()) throw com::Error::of(platform::E_FAIL);
  } catch (const com::Error&) {
    return false;
  }
  readRecords(records, QVariant(attributes), [&](QVariantList& values) { row(values); });
  return true;
}

void warnSearchFailed() { ui::MsgBox(QString::fromLatin1(kSearchFailed), ui::vbExclamation | ui::vbOKOnly); }

bool run(const QString& queryText, const std::function<void(const QVariantList&)>& row, int sizeLimit) {
  Session session;
  if (session.query(queryText, row, sizeLimit)) return true;
  warnSearchFailed();
  return false;
}

namespace {

// The location one canonical name gives: the text between its first and its
// last "/" (a "/" written "\/" inside a name separates nothing), the whole
// text when it holds no "/"; none when it holds one "/" only.
std::optional<QStringView> locationOf(QStringView text) {
  qsizetype first = -1, last = -1;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('\\')) {
      ++i;
    } else if (text[i] == QLatin1Char('/')) {
      if (first < 0) first = i;
      last = i;
    }
  }
  if (first < 0) return text;
  if (first == last) return std::nullopt;
  return text.mid(first + 1, last - first - 1);
}

// The locations given last, by their hash: the objects of a listing share
// a few, each then kept once.
QString sharedLocation(QStringView location) {
  constexpr size_t kKept = 64;
  thread_local std::array<QString, kKept> known;
  QString& k = known[qHash(location) % kKept];
  if (k.isNull() || QStringView(k) != location) k = location.toString();
  return k;
}

}  // namespace

QString locationText(const QVariant& canonicalName) {
  QString location;
  const auto take = [&location](const QString& text) {
    if (const std::optional<QStringView> l = locationOf(text)) location = l->isEmpty() ? l->toString() : sharedLocation(*l);
  };
  if (canonicalName.typeId() == QMetaType::QVariantList) {
    const QVariantList values = canonicalName.toList();
    for (const QVariant& value : values) take(value.toString());
  } else if (!canonicalName.isNull()) {
    take(canonicalName.toString());
  }
  return location;
}

QString ldapPath(const QString& server, const QString& dn) {
  const QStringView scheme(u"LDAP://");
  qsizetype from = dn.indexOf(QLatin1Char('/'));
  if (from < 0) {
    // Most DNs hold no "/": the path is made in one piece.
    QString path(scheme.size() + server.size() + 1 + dn.size(), Qt::Uninitialized);
    QChar* to = path.data();
    to = std::copy(scheme.begin(), scheme.end(), to);
    to = std::copy(server.begin(), server.end(), to);
    *to++ = QLatin1Char('/');
    std::copy(dn.begin(), dn.end(), to);
    return path;
  }
  QString path;
  path.reserve(8 + server.size() + dn.size() + dn.count(QLatin1Char('/')));
  path += scheme;
  path += server;
  path += QLatin1Char('/');
  // A "/" inside the DN is escaped, so that the path names the object.
  from = 0;
  for (qsizetype at; (at = dn.indexOf(QLatin1Char('/'), from)) >= 0; from = at + 1) {
    path += QStringView(dn).mid(from, at - from);
    path += QLatin1String("\\/");
  }
  return path += QStringView(dn).mid(from);
}

}  // namespace directorysearch
