// The server side of a local-server connection: holds the one object the
// client created and answers its requests through the dispatcher.
#pragma once

#include "platform/private.h"
#include "platform/com/factory.h"
#include "platform/com/object.h"

#include <QByteArray>
#include <QDBusUnixFileDescriptor>
#include <QObject>

#include <span>

namespace platform::com {

class CORVANA_PLATFORM_INTERNAL_EXPORT Endpoint : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.corvana.Automation")

public:
  explicit Endpoint(std::span<const ClassFactory> classes) : classes_(classes) {}

public Q_SLOTS:
  Q_SCRIPTABLE QByteArray Request(const QByteArray& data);
  // The same request, its answer handed over as a file in memory: a large
  // answer (a repeated call's) crosses in one piece instead of through the
  // message bus's small reads. An invalid descriptor when no such file can be made.
  Q_SCRIPTABLE QDBusUnixFileDescriptor RequestByFile(const QByteArray& data);

Q_SIGNALS:
  // The client let go of the object.
  void released();

private:
  std::span<const ClassFactory> classes_;
  Object object_;
};

}  // namespace platform::com
