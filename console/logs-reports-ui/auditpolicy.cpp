/*
 * Packs audit options for nine categories into three 32-bit numbers and exchanges them with a
 * server through the console's network control. Callers read a policy, change single bytes with
 * the two byte helpers and send the whole back.
 */
#include "console/logs-reports-ui/auditpolicy.h"

#include "console/main-window/netx.h"
#include "platform/com/error.h"
#include "console/core/consolecontext.h"

namespace auditpolicy {

namespace {
constexpr qint32 kSetAuditPolicy = 66, kGetAuditPolicy = 67;
}

quint8 categoryByte(const Packed& p, int k) { return quint8(quint32(p.PolicyEnum[k / 4]) >> (8 * (k % 4))); }

void setCategoryByte(Packed& p, int k, quint8 options) {
  // Category 6 lies in PolicyEnum[1] at shift 16: storing 3 there turns 0x04040404 into
  // 0x04030404.
  const int shift = 8 * (k % 4);
  quint32 v = quint32(p.PolicyEnum[k / 4]);
  v = (v & ~(0xFFu << shift)) | (quint32(options) << shift);
  p.PolicyEnum[k / 4] = qint32(v);
}

quint8 optionsOf(bool success, bool failure) {
  if (success && failure) return 3;
  if (success) return 1;
  if (failure) return 2;
  return 4;
}

bool GetAuditPolicy(const QString& ServerName, Packed& out) {
  try {
    QVariantList args{ServerName, qint16(0), qint32(0), qint32(0), qint32(0)};
    if (!netx::invoke(console().host.NetX, kGetAuditPolicy, args).toBool()) return false;
    // The control's answers come back in the argument list, after the server name; out is
    // untouched if the call returns false.
    out.AuditingEnabled = args.value(1).toInt() != 0;
    for (int i = 0; i < 3; ++i) out.PolicyEnum[i] = args.value(2 + i).toInt();
    return true;
  } catch (const platform::com::Error&) {
    return false;
  }
}

bool SetAuditPolicy(const QString& ServerName, const Packed& policy, bool IsWin2K) {
  try {
    // True travels as -1, the automation form of a Boolean, and False as 0.
    QVariantList args{ServerName, qint32(policy.AuditingEnabled ? -1 : 0), policy.PolicyEnum[0], policy.PolicyEnum[1],
                      policy.PolicyEnum[2], qint32(IsWin2K ? -1 : 0)};
    return netx::invoke(console().host.NetX, kSetAuditPolicy, args).toBool();
  } catch (const platform::com::Error&) {
    return false;
  }
}

}  // namespace auditpolicy
