/*
 * Turns calls on connection, command and recordset objects into directory searches and walks their
 * rows. Both Execute paths check for an open connection, then go through runSearch and
 * startSearch, which start a DirectoryQuery and wrap it in an AdoRecordset. A connection holds
 * settings and an open flag, and the search itself is given just the command text and preferences.
 * The recordset keeps its position and rows in a shared RowSet, which fields handed out also hold,
 * so Open and Close swap that pointer instead of refilling the set.
 */
#include "platform/ado/adoobjects_p.h"

#include "platform/ado/adocollections_p.h"
#include "platform/com/error.h"

namespace platform::ado {

namespace {

[[noreturn]] void raise(HRESULT hr, const QString& description, const char* source) {
  throw com::Error::with(hr, description, QString::fromLatin1(source));
}

// The connection object a value holds, or nullptr.
AdoConnection* connectionOf(const QVariant& v) {
  if (!v.canConvert<com::Object>()) return nullptr;
  return qobject_cast<AdoConnection*>(v.value<com::Object>().qobject());
}

// The provider a connection string names ("Provider=ADsDSOObject;..."), "" for none.
QString providerIn(const QString& connectionString) {
  // The first part named Provider wins, and spaces around name and value are dropped: "Provider =
  // ADsDSOObject;Mode=Read" gives "ADsDSOObject". Parts without "=" or with nothing before it are
  // passed over.
  for (const QString& part : connectionString.split(QLatin1Char(';'))) {
    const qsizetype eq = part.indexOf(QLatin1Char('='));
    if (eq > 0 && part.left(eq).trimmed().compare(QLatin1String("Provider"), Qt::CaseInsensitive) == 0) return part.mid(eq + 1).trimmed();
  }
  return {};
}

void requireOpenConnection(const AdoConnection* c) {
  if (!c || !c->isOpen())
    raise(adErrInvalidConnection, QStringLiteral("The connection cannot be used to perform this operation. It is either "
                                                 "closed or invalid in this context."), "ADODB.Command");
}

// The search started; raises the provider's error when it cannot start.
std::unique_ptr<DirectoryQuery> startSearch(const QString& commandText, const SearchPreferences& prefs) {
  auto query = std::make_unique<DirectoryQuery>();
  QString error;
  const HRESULT hr = query->execute(commandText, prefs, &error);
  if (hr == S_OK) return query;
  // A malformed command or filter is the command's error; a base that cannot
  // be found or reached is a missing table.
  const bool commandFault = hr == DB_E_ERRORSINCOMMAND || hr == E_ADS_INVALID_FILTER;
  // E_FAIL passes through unchanged, and every other code that is not the command's fault becomes
  // DB_E_NOTABLE. The provider's own text travels along as the description, which still tells such
  // cases apart.
  raise(commandFault ? DB_E_ERRORSINCOMMAND : hr == E_FAIL ? E_FAIL : DB_E_NOTABLE, error, "Provider");
}

}  // namespace

AdoRecordset* runSearch(const QString& commandText, const SearchPreferences& prefs) {
  auto* rs = new AdoRecordset(startSearch(commandText, prefs));
  // The lambda holds copies of the text and preferences, so a rerun repeats this search even if
  // the command has been changed since. With caching no rerun is set, so has() keeps every row and
  // rewind() stays in memory.
  if (!prefs.cacheResults) rs->readForwardOnly([commandText, prefs] { return startSearch(commandText, prefs); });
  return rs;
}

// Connection

void AdoConnection::setProvider(const QString& p) {
  if (open_) raise(adErrObjectOpen, QStringLiteral("Operation is not allowed when the object is open."), "ADODB.Connection");
  provider_ = p;
}

void AdoConnection::setConnectionString(const QString& c) {
  if (open_) raise(adErrObjectOpen, QStringLiteral("Operation is not allowed when the object is open."), "ADODB.Connection");
  connectionString_ = c;
}

void AdoConnection::Open(const QVariant& ConnectionString, const QVariant&, const QVariant&, const QVariant&) {
  // The search runs with the caller's own rights: a user name and password are not used.
  if (open_) raise(adErrObjectOpen, QStringLiteral("Operation is not allowed when the object is open."), "ADODB.Connection");
  // A provider the connection string names is the connection's.
  if (const QString named = providerIn(ConnectionString.toString()); !named.isEmpty()) provider_ = named;
  // The provider starts as "MSDASQL", so opening fails until the Provider property or the argument
  // names ADsDSOObject. This check contacts no server; an unreachable one shows up when a search
  // starts.
  if (provider_.compare(QLatin1String("ADsDSOObject"), Qt::CaseInsensitive) != 0)
    raise(adErrProviderNotFound, QStringLiteral("Provider cannot be found. It may not be properly installed: %1").arg(provider_),
          "ADODB.Connection");
  // An omitted or empty argument leaves the ConnectionString property as it was set before.
  if (ConnectionString.isValid() && !ConnectionString.toString().isEmpty()) connectionString_ = ConnectionString.toString();
  open_ = true;
}

void AdoConnection::Close() {
  if (!open_) raise(adErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."), "ADODB.Connection");
  open_ = false;
}

QObject* AdoConnection::Execute(const QString& CommandText) {
  requireOpenConnection(this);
  // Default preferences apply: no paging, so the server stops at its page limit, and rows are
  // cached. A command is needed to change them.
  return runSearch(CommandText, SearchPreferences());
}

// Command

AdoCommand::AdoCommand() : props_(std::make_shared<CommandProperties>()) {}

QVariant AdoCommand::ActiveConnection() const {
  return connection_ ? QVariant::fromValue(connection_) : QVariant();
}

void AdoCommand::setActiveConnection(const QVariant& c) {
  // A closed connection is accepted here, since Execute checks that it is open. A connection
  // string is refused, unlike in AdoRecordset::Open.
  if (!connectionOf(c))
    raise(adErrInvalidConnection, QStringLiteral("The connection cannot be used to perform this operation. It is either "
                                                 "closed or invalid in this context."), "ADODB.Command");
  connection_ = c.value<com::Object>();
}

// Each call makes a new collection over the same props_, so a value set through one is seen by the
// others and by the next Execute.
QObject* AdoCommand::Properties() { return new AdoProperties(props_); }

QObject* AdoCommand::Execute() {
  requireOpenConnection(qobject_cast<AdoConnection*>(connection_.qobject()));
  // preferences() takes a snapshot, so later property changes do not touch a recordset already
  // running.
  return runSearch(commandText_, props_->preferences());
}

QObject* AdoCommand::Execute(QVariant& RecordsAffected, const QVariant&, const QVariant&) {
  QObject* rs = Execute();
  // Set after the search has started, so the caller's variable stays untouched when Execute
  // raises.
  RecordsAffected = qint32(-1);
  return rs;
}

// Recordset

AdoRecordset::AdoRecordset() : rows_(std::make_shared<RowSet>()) {}

AdoRecordset::AdoRecordset(std::unique_ptr<DirectoryQuery> query) : AdoRecordset() {
  // Columns are copied before the query is moved away, since the pointer is null afterwards.
  rows_->columns = query->columns();
  rows_->query = std::move(query);
  rows_->open = true;
}

bool AdoRecordset::atEnd() const {
  rows_->requireOpen();
  // Asking for the end can fetch a page from the server. A const method can do this because the
  // row set is reached through a pointer.
  return !rows_->has(rows_->current);
}

bool AdoRecordset::atStart() const {
  rows_->requireOpen();
  // True just for an empty result, wherever the current row is. Rows already let go still count as
  // read, so has(0) stays true for them.
  return !rows_->has(0);
}

qint32 AdoRecordset::RecordCount() const {
  rows_->requireOpen();
  // Asking for the row after the last one read forces another page on each turn until the search
  // is exhausted. The current row does not move, so even without caching the rows from it onward
  // all stay in memory.
  while (rows_->has(rows_->read())) {
  }
  return qint32(rows_->read());
}

qint32 AdoRecordset::State() const { return rows_->open ? 1 : 0; }

QObject* AdoRecordset::Fields() {
  rows_->requireOpen();
  return new AdoFields(rows_);
}

QVariant AdoRecordset::Collect(const QVariant& Index) {
  rows_->requireOpen();
  return rows_->value(rows_->column(Index));
}

QVariant AdoRecordset::GetRows(qint32 Rows, const QVariant& Start, const QVariant& Fields) {
  rows_->requireOpen();
  if (Start.isValid() && !Start.isNull() && Start.toInt() != 0)
    raise(E_INVALIDARG, QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in "
                                               "conflict with one another."), "ADODB.Recordset");
  // Columns are resolved before any row is read, so an unknown name raises adErrItemNotFound
  // without moving the current row. A column named twice gives two lists.
  std::vector<int> columns;
  if (!Fields.isValid() || Fields.isNull()) {
    for (int c = 0; c < int(rows_->columns.size()); ++c) columns.push_back(c);
  } else if (Fields.typeId() == QMetaType::QVariantList || Fields.typeId() == QMetaType::QStringList) {
    for (const QVariant& f : Fields.toList()) columns.push_back(rows_->column(f));
  } else {
    columns.push_back(rows_->column(Fields));
  }
  if (atEnd())
    raise(adErrNoCurrentRecord, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                               "Requested operation requires a current record."), "ADODB.Recordset");
  std::vector<QVariantList> fields(columns.size());
  if (Rows > 0)
    for (QVariantList& f : fields) f.reserve(Rows);
  // has() must run before row() on each turn, because it loads the next page and may clear the
  // rows before it. The row reference is therefore used up within its turn. With Rows 5 and 3
  // records left, each list gets 3 values and the recordset ends at EOF; with Rows 0 the lists are
  // empty and nothing moves.
  for (qint32 read = 0; (Rows < 0 || read < Rows) && rows_->has(rows_->current); ++read, ++rows_->current) {
    const QVariantList& row = rows_->row(rows_->current);
    for (size_t f = 0; f < columns.size(); ++f) fields[f] << row[columns[f]];
  }
  return QVariantList(fields.begin(), fields.end());
}

void AdoRecordset::MoveNext() {
  if (atEnd())
    raise(adErrNoCurrentRecord, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                               "Requested operation requires a current record."), "ADODB.Recordset");
  // Stepping from the last row to one past it is allowed and gives EOF; the check above refuses a
  // further step.
  ++rows_->current;
}

void AdoRecordset::MoveFirst() {
  rows_->requireOpen();
  rows_->rewind();
}

void AdoRecordset::readForwardOnly(std::function<std::unique_ptr<DirectoryQuery>()> rerun) { rows_->rerun = std::move(rerun); }

void AdoRecordset::Open(const QVariant& Source, const QVariant& ActiveConnection, const QVariant&, const QVariant&,
                        const QVariant&) {
  if (rows_->open) raise(adErrObjectOpen, QStringLiteral("Operation is not allowed when the object is open."), "ADODB.Recordset");
  if (auto* command = Source.canConvert<com::Object>() ? qobject_cast<AdoCommand*>(Source.value<com::Object>().qobject()) : nullptr) {
    // The command's own connection and preferences are used. The temporary recordset is deleted on
    // return, but its row set lives on through rows_, including any rerun. If Execute raises,
    // rows_ is still the closed set.
    std::unique_ptr<AdoRecordset> rs(qobject_cast<AdoRecordset*>(command->Execute()));
    rows_ = rs->rows_;
    return;
  }
  if (!connectionOf(ActiveConnection) && ActiveConnection.typeId() == QMetaType::QString) {
    // A connection string: the recordset opens a connection of its own with it.
    AdoConnection own;
    // This checks the provider and raises if it is not the directory one. The connection may end
    // with this block because the search below does not refer to it.
    own.Open(ActiveConnection, {}, {}, {});
  } else {
    requireOpenConnection(connectionOf(ActiveConnection));
  }
  std::unique_ptr<AdoRecordset> rs(runSearch(Source.toString(), SearchPreferences()));
  rows_ = rs->rows_;
}

void AdoRecordset::Close() {
  rows_->requireOpen();
  // Fields handed out before keep the closed row set and answer adErrObjectClosed.
  rows_->open = false;
  // Ends the search and frees its rows, even while a field still holds this set. The columns stay,
  // so such a field can still give its Name.
  rows_->query.reset();
  rows_->rows.clear();
  // A fresh, closed set lets the recordset be opened again without reviving fields of the earlier
  // search.
  rows_ = std::make_shared<RowSet>();
}

std::vector<com::ClassFactory> adoClasses() {
  return {com::factoryOf<AdoConnection>(), com::factoryOf<AdoCommand>(), com::factoryOf<AdoRecordset>()};
}

}  // namespace platform::ado
