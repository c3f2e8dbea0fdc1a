/*
 * Wraps the driver manager's C calls in objects that own their handles and turn failures into
 * diagnostic records. A Connection sets up an environment and a connection handle, opens it with
 * DriverConnect, and then runs statements directly or hands out a PreparedStatement that owns its
 * own handle. Text goes in through wide() and comes back through fromWide(). When a call fails,
 * the records are copied from the handle that failed into the object's failure_. Success does not
 * clear failure_, so it is meaningful only right after a call that answered false.
 */
#include "platform/odbc/odbc.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <array>
#include <utility>

namespace platform::odbc {

namespace {

// wide() and fromWide() reinterpret pointers between the two types, so a build with four-byte
// SQLWCHAR would misread every string; it has to stop here instead.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide text is UTF-16");

// ODBC declares even its input text non-const, hence the cast. The pointer is into the QString
// itself, so it is valid only while that string lives unchanged. utf16() is zero-terminated, which
// is what lets callers pass SQL_NTS as the length.
SQLWCHAR* wide(const QString& text) { return reinterpret_cast<SQLWCHAR*>(const_cast<char16_t*>(reinterpret_cast<const char16_t*>(text.utf16()))); }

QString fromWide(const SQLWCHAR* text, qsizetype length) {
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length);
}

// SQL_SUCCESS_WITH_INFO is a success with a warning attached. SQL_NO_DATA is not included, so the
// callers that accept it test for it themselves.
bool succeeded(SQLRETURN r) { return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO; }

// The diagnostics a call left on its handle.
Failure diagnosticsOf(SQLSMALLINT type, SQLHANDLE handle) {
  Failure failure;
  // Records are numbered from 1 and the loop ends at the first one that cannot be read. A null
  // handle gives an empty Failure. Call this before the next ODBC call on the same handle, because
  // that call discards the records.
  for (SQLSMALLINT i = 1; handle; ++i) {
    std::array<SQLWCHAR, 6> state{};
    std::array<SQLWCHAR, 1024> message{};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    const SQLRETURN r = SQLGetDiagRecW(type, handle, i, state.data(), &native, message.data(), SQLSMALLINT(message.size()), &length);
    if (!succeeded(r)) break;
    // The reported length is that of the full message even when it was cut, so it is capped at the
    // 1023 characters that fit beside the terminator.
    failure.records.push_back({fromWide(state.data(), 5), qint32(native), fromWide(message.data(), std::min<qsizetype>(length, message.size() - 1))});
  }
  return failure;
}

// A failure of our own, for a call that could not be made at all.
Failure failureOf(const QString& message) { return Failure{{Diagnostic{QStringLiteral("HY000"), 0, message}}}; }

// Holds a statement handle for the length of a scope, so that early returns free it. Prepare takes
// the handle out with release() once it has succeeded.
class Statement {
public:
  explicit Statement(SQLHDBC dbc) {
    // A failed allocation leaves the handle null; callers test get() and read the reason from the
    // connection handle, since there is no statement to ask.
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &handle_))) handle_ = SQL_NULL_HSTMT;
  }
  ~Statement() {
    if (handle_) SQLFreeHandle(SQL_HANDLE_STMT, handle_);
  }
  SQLHSTMT release() { return std::exchange(handle_, SQLHSTMT(SQL_NULL_HSTMT)); }
  SQLHSTMT get() const { return handle_; }

private:
  SQLHSTMT handle_ = SQL_NULL_HSTMT;
};

// Splits a connection string into its attributes, braces kept with their values.
QStringList attributesOf(const QString& text) {
  QStringList out;
  QString current;
  bool braced = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (braced) {
      current += c;
      if (c == u'}') {
        // A doubled brace is a literal one: both characters are kept and the value goes on. For
        // example, "pwd={a;b}}c};Port=5432" splits into "pwd={a;b}}c}" and "Port=5432".
        if (i + 1 < text.size() && text.at(i + 1) == u'}') current += text.at(++i);
        else braced = false;
      }
    } else if (c == u';') {
      out << current;
      current.clear();
    } else {
      // A brace quotes only after the attribute's "="; within a key it is an ordinary character.
      if (c == u'{' && current.contains(u'=')) braced = true;
      current += c;
    }
  }
  // Text ending in ";" yields no empty last attribute, which is why maskedConnectText puts that
  // semicolon back itself.
  if (!current.isEmpty()) out << current;
  return out;
}

}  // namespace

QString Failure::text() const {
  QStringList lines;
  for (const Diagnostic& d : records) lines << d.message;
  return lines.join(u'\n');
}

bool Failure::hasState(const QStringList& states) const {
  for (const Diagnostic& d : records)
    for (const QString& s : states)
      if (s.size() == 5 ? d.sqlState == s : d.sqlState.startsWith(s)) return true;
  return false;
}

std::vector<DataSource> DataSources() {
  std::vector<DataSource> out;
  SQLHENV env = SQL_NULL_HENV;
  if (!succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return out;
  // The version must be declared before the environment is used for anything else, or the driver
  // manager refuses the calls that follow.
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  std::array<SQLWCHAR, SQL_MAX_DSN_LENGTH + 1> name{};
  std::array<SQLWCHAR, 512> driver{};
  SQLSMALLINT nameLength = 0, driverLength = 0;
  for (SQLUSMALLINT direction = SQL_FETCH_FIRST;; direction = SQL_FETCH_NEXT) {
    const SQLRETURN r = SQLDataSourcesW(env, direction, name.data(), SQLSMALLINT(name.size()), &nameLength, driver.data(),
                                        SQLSMALLINT(driver.size()), &driverLength);
    // The end of the list and an error both stop the loop; the sources found so far are returned
    // either way.
    if (!succeeded(r)) break;
    out.push_back({fromWide(name.data(), std::min<qsizetype>(nameLength, name.size() - 1)),
                   fromWide(driver.data(), std::min<qsizetype>(driverLength, driver.size() - 1))});
  }
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return out;
}

// ---- PreparedStatement ----

PreparedStatement::~PreparedStatement() {
  if (handle_) SQLFreeHandle(SQL_HANDLE_STMT, handle_);
}

bool PreparedStatement::Execute(const QStringList& values) {
  // The buffers stay put until the statement has run.
  std::vector<QString> texts(values.begin(), values.end());
  std::vector<SQLLEN> lengths(texts.size());
  // Bindings from an earlier run still point at that run's buffers, which are gone by now.
  SQLFreeStmt(handle_, SQL_RESET_PARAMS);
  for (size_t i = 0; i < texts.size(); ++i) {
    // Gives each text a buffer of its own, so the non-const pointer passed below does not reach
    // into the caller's strings.
    texts[i].detach();
    // Lengths are in bytes while the column size is in characters: "abc" has length 6 and column
    // size 3. An empty text has length 0 but column size 1, since a size of 0 can be refused.
    lengths[i] = SQLLEN(texts[i].size() * sizeof(SQLWCHAR));
    const SQLULEN columnSize = SQLULEN(std::max<qsizetype>(texts[i].size(), 1));
    const SQLRETURN r = SQLBindParameter(handle_, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, columnSize, 0,
                                         wide(texts[i]), lengths[i], &lengths[i]);
    if (!succeeded(r)) {
      failure_ = diagnosticsOf(SQL_HANDLE_STMT, handle_);
      return false;
    }
  }
  const SQLRETURN r = SQLExecute(handle_);
  // SQL_NO_DATA is what an update or delete that touched no row answers, so it counts as success.
  // Closing the cursor leaves the statement ready to run again.
  if (succeeded(r) || r == SQL_NO_DATA) {
    SQLFreeStmt(handle_, SQL_CLOSE);
    return true;
  }
  failure_ = diagnosticsOf(SQL_HANDLE_STMT, handle_);
  SQLFreeStmt(handle_, SQL_CLOSE);
  return false;
}

bool PreparedStatement::ExecuteBatch(const std::vector<QStringList>& rows) {
  if (rows.empty()) return true;
  const SQLULEN count = rows.size();
  // One row gains nothing from arrays, and a driver that refuses the array size gets the rows one
  // by one. That path stops at the first failing row, with failure_ already set by Execute.
  if (count == 1 || !succeeded(SQLSetStmtAttr(handle_, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(count), 0))) {
    for (const QStringList& row : rows)
      if (!Execute(row)) return false;
    return true;
  }
  // Column-wise arrays: each column's values side by side, each in a cell wide enough for the longest.
  const qsizetype columns = rows.front().size();
  std::vector<std::vector<SQLWCHAR>> cells(static_cast<size_t>(columns));
  std::vector<std::vector<SQLLEN>> lengths(static_cast<size_t>(columns), std::vector<SQLLEN>(count));
  // Starts as zeros, which is SQL_PARAM_SUCCESS, so a driver that never fills it in leaves the
  // verdict to the return code.
  std::vector<SQLUSMALLINT> status(count);
  SQLFreeStmt(handle_, SQL_RESET_PARAMS);
  SQLSetStmtAttr(handle_, SQL_ATTR_PARAM_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_PARAM_BIND_BY_COLUMN), 0);
  SQLSetStmtAttr(handle_, SQL_ATTR_PARAM_STATUS_PTR, status.data(), 0);
  bool ok = true;
  for (qsizetype c = 0; c < columns && ok; ++c) {
    qsizetype widest = 1;
    for (const QStringList& row : rows) widest = std::max(widest, row.value(c).size());
    std::vector<SQLWCHAR>& column = cells[size_t(c)];
    // Cells have a fixed width with room for a terminator. With "a" and "abc", widest is 3, each
    // cell takes 4 units, the column 8, and the second value starts at unit 4. The driver is told
    // a stride of 8 bytes and lengths of 2 and 6.
    column.assign(size_t(widest + 1) * count, 0);
    for (size_t r = 0; r < count; ++r) {
      const QString value = rows[r].value(c);
      std::copy_n(reinterpret_cast<const SQLWCHAR*>(value.utf16()), value.size(), column.begin() + qsizetype(r) * (widest + 1));
      lengths[size_t(c)][r] = SQLLEN(value.size() * sizeof(SQLWCHAR));
    }
    ok = succeeded(SQLBindParameter(handle_, SQLUSMALLINT(c + 1), SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, SQLULEN(widest), 0,
                                    column.data(), SQLLEN((widest + 1) * sizeof(SQLWCHAR)), lengths[size_t(c)].data()));
  }
  if (ok) {
    const SQLRETURN r = SQLExecute(handle_);
    ok = succeeded(r) || r == SQL_NO_DATA;
    // A driver may report overall success with a warning although single rows failed, so each
    // row's status is checked too.
    for (SQLUSMALLINT s : status) ok = ok && s != SQL_PARAM_ERROR;
  }
  // Must come before the clean-up, whose calls on the handle would discard the records.
  if (!ok) failure_ = diagnosticsOf(SQL_HANDLE_STMT, handle_);
  SQLFreeStmt(handle_, SQL_CLOSE);
  // The arrays and status are locals, so the handle must forget them before returning. The set
  // size goes back to 1, or a later Execute would read one value as a whole array.
  SQLFreeStmt(handle_, SQL_RESET_PARAMS);
  SQLSetStmtAttr(handle_, SQL_ATTR_PARAM_STATUS_PTR, nullptr, 0);
  SQLSetStmtAttr(handle_, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
  return ok;
}

// ---- Connection ----

Connection::Connection() {
  SQLHENV env = SQL_NULL_HENV;
  if (!succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return;
  env_ = env;
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLHDBC dbc = SQL_NULL_HDBC;
  if (succeeded(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) dbc_ = dbc;
}

Connection::~Connection() {
  // Children go before parents: disconnect, connection handle, environment. Disconnecting also
  // drops the connection's statements, so every PreparedStatement must be destroyed before its
  // Connection.
  if (open_) SQLDisconnect(dbc_);
  if (dbc_) SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
  if (env_) SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

bool Connection::DriverConnect(const QString& connectString, QString& completed) {
  // A second connect on an open connection is refused. After a failed attempt open_ is still
  // false, so the same object can try again; completed is then left untouched.
  if (!dbc_ || open_) {
    failure_ = failureOf(QStringLiteral("The connection cannot be opened."));
    return false;
  }
  std::array<SQLWCHAR, 2048> out{};
  SQLSMALLINT outLength = 0;
  const SQLRETURN r = SQLDriverConnectW(dbc_, nullptr, wide(connectString), SQL_NTS, out.data(), SQLSMALLINT(out.size()), &outLength,
                                        SQL_DRIVER_NOPROMPT);
  if (!succeeded(r)) {
    failure_ = diagnosticsOf(SQL_HANDLE_DBC, dbc_);
    return false;
  }
  open_ = true;
  completed = fromWide(out.data(), std::min<qsizetype>(outLength, out.size() - 1));
  return true;
}

bool Connection::ExecDirect(const QString& statement) {
  Statement stmt(dbc_);
  if (!stmt.get()) {
    failure_ = diagnosticsOf(SQL_HANDLE_DBC, dbc_);
    return false;
  }
  const SQLRETURN r = SQLExecDirectW(stmt.get(), wide(statement), SQL_NTS);
  if (succeeded(r) || r == SQL_NO_DATA) return true;
  // Read while stmt still lives; its destructor frees the handle together with the records.
  failure_ = diagnosticsOf(SQL_HANDLE_STMT, stmt.get());
  return false;
}

// Errors in preparing land in the connection's lastError(), errors in running in that of the
// PreparedStatement. On failure the result is null.
std::unique_ptr<PreparedStatement> Connection::Prepare(const QString& statement) {
  Statement stmt(dbc_);
  if (!stmt.get()) {
    failure_ = diagnosticsOf(SQL_HANDLE_DBC, dbc_);
    return nullptr;
  }
  if (!succeeded(SQLPrepareW(stmt.get(), wide(statement), SQL_NTS))) {
    failure_ = diagnosticsOf(SQL_HANDLE_STMT, stmt.get());
    return nullptr;
  }
  std::unique_ptr<PreparedStatement> prepared(new PreparedStatement);
  // Ownership moves only after the object exists, so the handle has exactly one owner at every
  // step.
  prepared->handle_ = stmt.release();
  return prepared;
}

// Turning autocommit back on commits an open transaction, so call Rollback first if the work is to
// be dropped.
bool Connection::SetAutoCommit(bool on) {
  const SQLULEN value = on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
  if (succeeded(SQLSetConnectAttrW(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(value), 0))) return true;
  failure_ = diagnosticsOf(SQL_HANDLE_DBC, dbc_);
  return false;
}

bool Connection::Commit() {
  if (succeeded(SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_COMMIT))) return true;
  failure_ = diagnosticsOf(SQL_HANDLE_DBC, dbc_);
  return false;
}

bool Connection::Rollback() {
  if (succeeded(SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK))) return true;
  failure_ = diagnosticsOf(SQL_HANDLE_DBC, dbc_);
  return false;
}

QString Connection::IdentifierQuote() {
  std::array<SQLWCHAR, 8> quote{};
  SQLSMALLINT bytes = 0;
  if (!succeeded(SQLGetInfoW(dbc_, SQL_IDENTIFIER_QUOTE_CHAR, quote.data(), SQLSMALLINT(sizeof(quote)), &bytes))) return QStringLiteral("\"");
  // The length comes in bytes: 2 means one character. A driver without quotes answers a blank,
  // which trimming makes empty, and quotedIdentifier then leaves names alone.
  return fromWide(quote.data(), std::min<qsizetype>(bytes / qsizetype(sizeof(SQLWCHAR)), quote.size() - 1)).trimmed();
}

// ---- Texts ----

QString quotedIdentifier(const QString& name, const QString& quote) {
  if (quote.isEmpty()) return name;
  QString inner = name;
  return quote + inner.replace(quote, quote + quote) + quote;
}

QString maskedConnectText(const QString& connectString) {
  QStringList attributes = attributesOf(connectString);
  for (QString& attribute : attributes) {
    const qsizetype eq = attribute.indexOf(u'=');
    const QString key = attribute.left(eq).trimmed();
    // Only the text before the first "=" is the key, so "PWD=" inside another attribute's value is
    // not masked. An attribute without "=" has eq at -1 and passes through unchanged.
    if (eq > 0 && (key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0 || key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0))
      attribute = attribute.left(eq + 1) + QStringLiteral("********");
  }
  QString out = attributes.join(u';');
  if (connectString.endsWith(u';')) out += u';';
  return out;
}

QString connectValue(const QString& value) {
  static const QString special = QStringLiteral(";{}= []()?*!@,");
  for (QChar c : value)
    if (special.contains(c)) return u'{' + QString(value).replace(QStringLiteral("}"), QStringLiteral("}}")) + u'}';
  return value;
}

}  // namespace platform::odbc
