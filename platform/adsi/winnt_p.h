// Private to platform/adsi: the WinNT provider's objects. Each names itself by
// its path elements ("CORP", "alice") and calls the computer that answers
// for it (a domain's primary controller, or the computer itself) through
// the network, service and security calls.
#pragma once

#include "platform/private.h"
#include "platform/adsi/adspath.h"
#include "platform/adsi/node_p.h"

namespace platform::adsi {

// Binds a WinNT path (already parsed).
CORVANA_PLATFORM_INTERNAL_EXPORT HRESULT bindWinNT(const AdsPath& path, std::unique_ptr<Node>& out);

class CORVANA_PLATFORM_INTERNAL_EXPORT WinNTNode : public Node {
public:
  WinNTNode(QStringList elements, QString cls, QString server)
      : elements_(std::move(elements)), class_(std::move(cls)), server_(std::move(server)) {}

  QString name() const override { return elements_.isEmpty() ? QString() : elements_.last(); }
  QString className() const override { return class_; }
  QString adsPath() const override { return winntPath(elements_); }
  QString parentPath() const override {
    return elements_.size() > 1 ? winntPath(elements_.mid(0, elements_.size() - 1)) : QStringLiteral("WinNT:");
  }
  QString schemaPath() const override {
    return winntPath({elements_.isEmpty() ? QString() : elements_.first(), QStringLiteral("Schema"), class_});
  }
  // The computer the calls go to, "\\NAME".
  QString server() const { return QStringLiteral("\\\\") + server_; }
  const QStringList& elements() const { return elements_; }

protected:
  QStringList elements_;
  QString class_;
  QString server_;
};

// Services and print queues: their status and their operations.
enum class Operation { Start, Stop, Pause, Continue, Purge };
class CORVANA_PLATFORM_INTERNAL_EXPORT OperatedNode : public WinNTNode {
public:
  using WinNTNode::WinNTNode;
  virtual HRESULT status(qint32& out) = 0;
  virtual HRESULT operate(Operation op) = 0;
};

// A print queue: an operated object with the jobs waiting in it.
class CORVANA_PLATFORM_INTERNAL_EXPORT PrintQueueOpsNode : public OperatedNode {
public:
  using OperatedNode::OperatedNode;
  virtual HRESULT jobs(std::vector<std::unique_ptr<Node>>& out) = 0;
};

// The file service: the sessions and open resources of its computer.
class CORVANA_PLATFORM_INTERNAL_EXPORT FileServiceNode : public WinNTNode {
public:
  using WinNTNode::WinNTNode;
  virtual HRESULT sessions(std::vector<std::unique_ptr<Node>>& out) = 0;
  virtual HRESULT resources(std::vector<std::unique_ptr<Node>>& out) = 0;
};

// A Win32 or network status as the provider's number.
CORVANA_PLATFORM_INTERNAL_EXPORT HRESULT fromStatus(Status st);

// The objects on a computer: an account, a service, the file service, a
// print queue (cls narrows the search; empty tries them in that order).
CORVANA_PLATFORM_INTERNAL_EXPORT HRESULT bindOnComputer(const QStringList& elements, const QString& computer, const QString& cls,
                       std::unique_ptr<Node>& out);
// The services, the file service and the print queues of a computer as
// children of its container, as bindOnComputer would bind them.
CORVANA_PLATFORM_INTERNAL_EXPORT HRESULT computerServices(const QStringList& computerElements, const QString& computer, const QStringList& classes,
                         std::vector<std::unique_ptr<Node>>& out);
// A service, the file service or a print queue named name (cls empty: any);
// S_FALSE when there is none.
CORVANA_PLATFORM_INTERNAL_EXPORT HRESULT bindServiceObject(const QStringList& elements, const QString& computer, const QString& cls,
                          std::unique_ptr<Node>& out);

}  // namespace platform::adsi
