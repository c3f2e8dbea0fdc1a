/*
 * Looks up a domain's controller through a reached server, using that server's own domain when
 * none is given, and answers its name with two leading backslashes.
 */
#include "platform/net/getdc.h"

#include "platform/net/computercall_p.h"
#include "platform/net/netstore_p.h"

namespace platform::net {

namespace {

// Controllers of the domain asked (or of server's own), the primary first.
Status findController(const QString& server, const char* call, const QString& domain, quint32 typeBits, QString& dcName) {
  return onComputer(server, call, [&](const world::Target& t) -> Status {
    QString asked = domain;
    if (asked.isEmpty()) {
      const auto c = store::computer(t);
      if (c) asked = c->domain;
    }
    // Still empty when the computer has no record or belongs to no domain; dcName then stays
    // unchanged.
    if (asked.isEmpty()) return NERR_DCNotFound;
    const QString controller = store::controllerOf(asked, typeBits);
    if (controller.isEmpty()) return NERR_DCNotFound;
    dcName = QStringLiteral("\\\\") + controller;
    return NERR_Success;
  });
}

}  // namespace

Status NetGetDCName(const QString& server, const QString& domain, QString& dcName) {
  return findController(server, "NetGetDCName", domain, 0x8, dcName);
}

// Adding 0x10 lets a backup controller answer too, while 0x8 alone asks for the primary.
Status NetGetAnyDCName(const QString& server, const QString& domain, QString& dcName) {
  return findController(server, "NetGetAnyDCName", domain, 0x8 | 0x10, dcName);
}

}  // namespace platform::net
