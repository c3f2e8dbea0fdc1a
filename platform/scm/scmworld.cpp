#include "platform/scm/scmworld.h"

#include "platform/world/internal.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace platform::scm {

namespace {

using world::Stmt;

constexpr const char* kColumns =
    "SELECT id, name, display, binaryPath, loadOrderGroup, account, type, state, start, controls, errorControl, "
    "exitCode, dependencies FROM services ";

ServiceRow readRow(const Stmt& s) {
  ServiceRow r;
  r.id = s.integer(0);
  r.name = s.text(1);
  r.display = s.text(2);
  r.binaryPath = s.text(3);
  r.loadOrderGroup = s.text(4);
  r.account = s.text(5);
  r.type = quint32(s.integer(6));
  r.state = quint32(s.integer(7));
  r.start = quint32(s.integer(8));
  r.controls = quint32(s.integer(9));
  r.errorControl = quint32(s.integer(10));
  r.exitCode = quint32(s.integer(11));
  for (const QJsonValue& d : QJsonDocument::fromJson(s.text(12).toUtf8()).array()) r.dependencies << d.toString();
  return r;
}

std::optional<ServiceRow> one(Stmt& s) {
  if (!s.step()) return std::nullopt;
  return readRow(s);
}

template <typename Handle>
Status begin(const Handle& h, quint32 needed, const char* call) {
  if (!h) return ERROR_INVALID_HANDLE;
  world::recordCall(call, h->computer);
  if ((h->access & needed) != needed) return ERROR_ACCESS_DENIED;
  return world::injectedFault(call, h->computer);
}

}  // namespace

void ScClose::operator()(ScManagerHandle* h) const { delete h; }
void ScClose::operator()(ScServiceHandle* h) const { delete h; }

std::optional<ServiceRow> serviceById(qint64 id) {
  Stmt s(world::db(), (QByteArray(kColumns) + "WHERE id = ?1").constData());
  s.bind(1, id);
  return one(s);
}

std::optional<ServiceRow> serviceByName(qint64 computerId, const QString& name) {
  Stmt s(world::db(), (QByteArray(kColumns) + "WHERE computerId = ?1 AND name = ?2").constData());
  s.bind(1, computerId).bind(2, name);
  return one(s);
}

std::vector<ServiceRow> servicesOf(qint64 computerId) {
  Stmt s(world::db(), (QByteArray(kColumns) + "WHERE computerId = ?1 ORDER BY name").constData());
  s.bind(1, computerId);
  std::vector<ServiceRow> out;
  while (s.step()) out.push_back(readRow(s));
  return out;
}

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
  return 36 + 2 * quint32(e.serviceName.size() + 1 + e.displayName.size() + 1);
}

bool inState(const ServiceRow& row, quint32 serviceState) {
  const bool active = row.state != SERVICE_STOPPED;
  return (serviceState & SERVICE_ACTIVE && active) || (serviceState & SERVICE_INACTIVE && !active);
}

Status beginCall(const ScManager& manager, quint32 needed, const char* call) { return begin(manager, needed, call); }
Status beginCall(const ScService& service, quint32 needed, const char* call) { return begin(service, needed, call); }

}  // namespace platform::scm
