// The audit policy as the network control carries it: nine categories in
// the system's order, category k one byte, byte k mod 4 of PolicyEnum1 (k 0
// to 3), PolicyEnum2 (k 4 to 7) and PolicyEnum3 (k 8); each byte the
// system's audit options: 1 successes, 2 failures, 3 both, 4 none.
#pragma once

#include <QString>

namespace auditpolicy {

inline constexpr int kCategories = 9;
inline constexpr qint32 kAllNone = 0x04040404;

struct Packed {
  bool AuditingEnabled = false;
  qint32 PolicyEnum[3] = {0, 0, 0};
};

quint8 categoryByte(const Packed& p, int k);
void setCategoryByte(Packed& p, int k, quint8 options);
// 1 success only, 2 failure only, 3 both, 4 anything else.
quint8 optionsOf(bool success, bool failure);

// The control's GetAuditPolicy (DISPID 67) and SetAuditPolicy (66) through
// the console's control; false when the control refuses or cannot be called.
bool GetAuditPolicy(const QString& ServerName, Packed& out);
bool SetAuditPolicy(const QString& ServerName, const Packed& policy, bool IsWin2K);

}  // namespace auditpolicy
