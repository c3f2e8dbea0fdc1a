// The messages between a client and its local server: one D-Bus method,
// "Request", carrying an encoded request and answering an encoded reply
// ("RequestByFile" answers with a file holding it).
#pragma once

#include "platform/private.h"
#include "platform/com/member.h"
#include "platform/status.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace platform::com::protocol {

inline constexpr char kInterface[] = "org.corvana.Automation";
inline constexpr char kPath[] = "/";
inline constexpr char kMethod[] = "Request";
// The same, answering with a file descriptor of a file in memory that holds the encoded reply.
inline constexpr char kMethodByFile[] = "RequestByFile";
// The line a server prints on standard output once it listens.
inline constexpr char kReadyLine[] = "corvana-automation-ready";

enum class Op : quint8 { Create, Call, Get, Put, Release, CallRepeated, CallSequence };

struct CORVANA_PLATFORM_EXPORT Request {
  Op op = Op::Call;
  QString clsid;                 // Create
  Member member = QString();     // Call, CallRepeated, Get, Put
  QVariantList args;             // Call: the arguments; Put: the value;
                                 // CallRepeated: the count, then the arguments;
                                 // CallSequence: one list per step, its
                                 // member's name, whether it is a put and its arguments
};

struct CORVANA_PLATFORM_EXPORT Reply {
  HRESULT number = S_OK;
  QString source;
  QString description;
  QVariant result;               // CallRepeated, CallSequence: one list per call made,
                                 // its result then its arguments after it
                                 // (also when a later call failed)
  QVariantList args;             // Call: the arguments after the call
};

// The most calls one CallRepeated request makes.
inline constexpr int kMaxRepeatedCalls = 10000;

// Encoding fails (empty result) for values that cannot cross processes.
CORVANA_PLATFORM_EXPORT QByteArray encode(const Request& request);
CORVANA_PLATFORM_EXPORT QByteArray encode(const Reply& reply);
CORVANA_PLATFORM_EXPORT bool decode(const QByteArray& data, Request& request);
CORVANA_PLATFORM_EXPORT bool decode(const QByteArray& data, Reply& reply);

}  // namespace platform::com::protocol
