// Stand-in for PingProbe, the ping class of the outside ping component
// Echowell: a host name to its address, and the round trip and hop count to
// an address. The answers are the world's: a computer that exists answers
// with its address (the one the world gives it, else one made from its
// place in the world), and while it is reachable and up, the trace answers
// with its link's delay as the round trip and its hop count.
#pragma once

#include "platform/export.h"
#include "platform/com/object.h"

#include <QObject>
#include <QString>

namespace platform::outside {

class CORVANA_PLATFORM_EXPORT PingProbe : public QObject {
  Q_OBJECT
  Q_CLASSINFO("CLSID", "{BADFA981-47AD-4688-856E-CFF5DCA354FC}")
  Q_CLASSINFO("Interface", "{BADFA980-47AD-4688-856E-CFF5DCA354FC}")

public:
  explicit PingProbe(QObject* parent = nullptr) : QObject(parent) {}
  // 1 and the host's address in dotted form; 0 (address untouched) for a
  // host the network does not know.
  Q_INVOKABLE qint32 GetHostAddress(const QString& HostName, QString& Address);
  // 1, the round trip in milliseconds and the hops to the address; 0
  // (outputs untouched) when nothing answers there.
  Q_INVOKABLE qint32 TraceHost(const QString& Address, qint32& RoundTripMs, qint32& Hops);
};

// A new instance, as creating the class gives one.
CORVANA_PLATFORM_EXPORT com::Object CreatePingProbe();

}  // namespace platform::outside
