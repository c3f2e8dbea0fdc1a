/*
 * Stores services as rows of the world's services table and derives the status and enumeration
 * records from them. The lookups share one column list and one row reader, while the status, size
 * and state helpers work on a row or entry already read. The update functions each run a single
 * statement and commit nothing themselves; their callers hold the world::Change. Both kinds of
 * handle go through one template for the checks at the start of a call.
 */
#include "platform/scm/scmworld_p.h"

#include "platform/world/internal.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace platform::scm {

namespace {

using world::Stmt;

// Must name every column readRow asks for, and must end in a space because the WHERE clause is
// appended directly. The password is left out; passwordOf reads it separately.
constexpr const char* kColumns =
    "SELECT id, name, display, binaryPath, loadOrderGroup, account, type, state, start, controls, errorControl, "
    "exitCode, dependencies FROM services ";

ServiceRow readRow(const Stmt& s) {
  ServiceRow r;
  r.id = s.integer("id");
  r.name = s.text("name");
  r.display = s.text("display");
  r.binaryPath = s.text("binaryPath");
  r.loadOrderGroup = s.text("loadOrderGroup");
  r.account = s.text("account");
  r.type = quint32(s.integer("type"));
  r.state = quint32(s.integer("state"));
  r.start = quint32(s.integer("start"));
  r.controls = quint32(s.integer("controls"));
  r.errorControl = quint32(s.integer("errorControl"));
  r.exitCode = quint32(s.integer("exitCode"));
  // Dependencies are stored as a JSON array in text. Empty or malformed text parses to an empty
  // array and so means no dependencies.
  for (const QJsonValue& d : QJsonDocument::fromJson(s.text("dependencies").toUtf8()).array()) r.dependencies << d.toString();
  return r;
}

QString jsonList(const QStringList& items) {
  return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(items)).toJson(QJsonDocument::Compact));
}

std::optional<ServiceRow> one(Stmt& s) {
  if (!s.step()) return std::nullopt;
  return readRow(s);
}

template <typename Handle>
Status begin(const Handle& h, quint32 needed, const char* call) {
  // Without a handle there is no computer to record the call on, so this test comes first. A call
  // refused for lack of access is still recorded, and an injected fault appears only once access
  // is granted.
  if (!h) return ERROR_INVALID_HANDLE;
  world::recordCall(call, h->computer);
  if ((h->access & needed) != needed) return ERROR_ACCESS_DENIED;
  return world::injectedFault(call, h->computer);
}

}  // namespace

// Defined here because the public header only declares the handle types, and delete needs the
// complete type to run the destructors of their members.
void ScClose::operator()(ScManagerHandle* h) const { delete h; }
void ScClose::operator()(ScServiceHandle* h) const { delete h; }

std::optional<ServiceRow> serviceById(qint64 id) {
  // The joined query text lives only to the end of this statement, so the pointer must not be used
  // later.
  Stmt s(world::db(), (QByteArray(kColumns) + "WHERE id = ?1").constData());
  s.bind(1, id);
  return one(s);
}

std::optional<ServiceRow> serviceByName(const world::Target& computer, const QString& name) {
  Stmt s(world::db(), (QByteArray(kColumns) + "WHERE computerId = ?1 AND name = ?2").constData());
  s.bind(1, world::rowId(computer)).bind(2, name);
  return one(s);
}

std::vector<ServiceRow> servicesOf(const world::Target& computer) {
  // EnumServicesStatus resumes by position in this list, so the order must stay the same between
  // calls.
  Stmt s(world::db(), (QByteArray(kColumns) + "WHERE computerId = ?1 ORDER BY name").constData());
  s.bind(1, world::rowId(computer));
  std::vector<ServiceRow> out;
  while (s.step()) out.push_back(readRow(s));
  return out;
}

// Accepted controls show only while the service is not stopped, and the exit code only once it is;
// the row keeps both values throughout.
ServiceStatus statusOf(const ServiceRow& row) {
  ServiceStatus st;
  st.serviceType = row.type;
  st.currentState = row.state;
  st.controlsAccepted = row.state == SERVICE_STOPPED ? 0 : row.controls;
  st.win32ExitCode = row.state == SERVICE_STOPPED ? row.exitCode : 0;
  return st;
}

EnumServiceStatus enumEntryOf(const ServiceRow& row) { return {row.name, row.display, statusOf(row)}; }

quint32 enumEntrySize(const EnumServiceStatus& e) {
  // Sizes are in UTF-16 units of two bytes: "Spooler" with the display name "Print Spooler" takes
  // 36 + 2 * (8 + 14) = 80.
  return 36 + 2 * quint32(e.serviceName.size() + 1 + e.displayName.size() + 1);
}

bool inState(const ServiceRow& row, quint32 serviceState) {
  // Paused and pending services count as active too.
  const bool active = row.state != SERVICE_STOPPED;
  return (serviceState & SERVICE_ACTIVE && active) || (serviceState & SERVICE_INACTIVE && !active);
}

Status beginCall(const ScManager& manager, quint32 needed, const char* call) { return begin(manager, needed, call); }
Status beginCall(const ScService& service, quint32 needed, const char* call) { return begin(service, needed, call); }

void setStarted(qint64 serviceId, quint32 state, const QStringList& args) {
  // 48 covers the two Win32 process types, which get a process id made from the row id, such as
  // 1028 for row 7; drivers get 0.
  Stmt u(world::db(), "UPDATE services SET state = ?2, exitCode = 0, pid = CASE WHEN type & 48 THEN 1000 + id * 4 ELSE 0 END, "
                      "startArgs = ?3 WHERE id = ?1");
  u.bind(1, serviceId).bind(2, state).bind(3, jsonList(args)).exec();
}

void setState(qint64 serviceId, quint32 state) {
  // State 1 is SERVICE_STOPPED, which drops the process id; a pause or continue keeps it.
  Stmt u(world::db(), "UPDATE services SET state = ?2, pid = CASE WHEN ?2 = 1 THEN 0 ELSE pid END WHERE id = ?1");
  u.bind(1, serviceId).bind(2, state).exec();
}

QString passwordOf(qint64 serviceId) {
  Stmt pw(world::db(), "SELECT password FROM services WHERE id = ?1");
  pw.bind(1, serviceId);
  return pw.step() ? pw.text("password") : QString();
}

void writeConfig(const ServiceRow& r, const QString& passwordHash) {
  // Overwrites all these columns, so r must come from a fresh read with the changes applied. Its
  // name, state, controls and exit code are not written.
  Stmt u(world::db(),
         "UPDATE services SET type = ?2, start = ?3, errorControl = ?4, binaryPath = ?5, loadOrderGroup = ?6, "
         "dependencies = ?7, account = ?8, password = ?9, display = ?10 WHERE id = ?1");
  u.bind(1, r.id).bind(2, r.type).bind(3, r.start).bind(4, r.errorControl).bind(5, r.binaryPath).bind(6, r.loadOrderGroup)
      .bind(7, jsonList(r.dependencies)).bind(8, r.account).bind(9, passwordHash).bind(10, r.display).exec();
}

}  // namespace platform::scm
