/*
 * Runs the operations and listings of services, file services and print queues. Starting, pausing,
 * purging and listing cast the object's node to a more specific interface and hand its HRESULT to
 * check. Sessions, resources and print jobs arrive as nodes, are wrapped as objects and leave in a
 * collection whose contents are fixed at that moment.
 */
#include "platform/adsi/network.h"

#include "platform/adsi/winnt_p.h"
#include "platform/com/error.h"
#include "platform/net/sessions.h"

namespace platform::adsi {

namespace {

template <typename T>
T& nodeAs(const AdsObject& object) {
  // The pointer form of the cast gives null for a node of another kind, so the mismatch surfaces
  // as a com::Error naming the object's class, not as std::bad_cast.
  T* n = dynamic_cast<T*>(&object.node());
  if (!n) throw com::Error::with(ERR_OBJECT_DOESNT_SUPPORT, describeError(ERR_OBJECT_DOESNT_SUPPORT),
                                 QString::fromLatin1(object.metaObject()->className()));
  return *n;
}

// Moves every node out of the vector, leaving the caller null pointers. Without a remover, the
// collection's Remove raises E_NOTIMPL.
QObject* collectionOf(std::vector<std::unique_ptr<Node>>& nodes, AdsCollection::Remover remover = {}) {
  QVariantList objects;
  for (auto& n : nodes) objects << QVariant::fromValue(com::Object::wrap(newAdsObject(std::move(n)), true));
  return new AdsCollection(objects, std::move(remover));
}

}  // namespace

qint32 AdsService::Status() {
  qint32 s = 0;
  check(nodeAs<OperatedNode>(*this).status(s));
  return s;
}
void AdsService::Start() { check(nodeAs<OperatedNode>(*this).operate(Operation::Start)); }
void AdsService::Stop() { check(nodeAs<OperatedNode>(*this).operate(Operation::Stop)); }
void AdsService::Pause() { check(nodeAs<OperatedNode>(*this).operate(Operation::Pause)); }
void AdsService::Continue() { check(nodeAs<OperatedNode>(*this).operate(Operation::Continue)); }
void AdsService::SetPassword(const QString& password) { check(node().setPassword(password)); }

QObject* AdsFileService::Sessions() {
  std::vector<std::unique_ptr<Node>> nodes;
  FileServiceNode& service = nodeAs<FileServiceNode>(*this);
  check(service.sessions(nodes));
  // The server is captured by value because the collection can outlive this object. The name
  // splits at its first backslash: "ann\PC7" has it at 3, giving user "ann" and client "PC7", and
  // the client is passed first.
  return collectionOf(nodes, [server = service.server()](const QString& name) -> HRESULT {
    const qsizetype slash = name.indexOf(QLatin1Char('\\'));
    if (slash < 0) return E_ADS_BAD_PARAMETER;
    return fromStatus(net::NetSessionDel(server, name.mid(slash + 1), name.left(slash)));
  });
}

QObject* AdsFileService::Resources() {
  std::vector<std::unique_ptr<Node>> nodes;
  check(nodeAs<FileServiceNode>(*this).resources(nodes));
  return collectionOf(nodes);
}

void AdsCollection::Remove(const QString& name) {
  if (!remover_) throw com::Error::of(E_NOTIMPL, QStringLiteral("IADsCollection"));
  // Anything but S_OK throws, even a success code such as S_FALSE.
  if (const HRESULT hr = remover_(name); hr != S_OK) throw com::Error::of(hr, QStringLiteral("IADsCollection"));
}

qint32 AdsPrintQueue::Status() {
  qint32 s = 0;
  check(nodeAs<OperatedNode>(*this).status(s));
  return s;
}
void AdsPrintQueue::Pause() { check(nodeAs<OperatedNode>(*this).operate(Operation::Pause)); }
// Resuming a queue uses the same Operation::Continue as a service.
void AdsPrintQueue::Resume() { check(nodeAs<OperatedNode>(*this).operate(Operation::Continue)); }
void AdsPrintQueue::Purge() { check(nodeAs<OperatedNode>(*this).operate(Operation::Purge)); }

QObject* AdsPrintQueue::PrintJobs() {
  std::vector<std::unique_ptr<Node>> nodes;
  check(nodeAs<PrintQueueOpsNode>(*this).jobs(nodes));
  return collectionOf(nodes);
}

}  // namespace platform::adsi
