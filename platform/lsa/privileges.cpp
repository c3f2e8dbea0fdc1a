/*
 * Finds privilege display texts by two routes that share displayNameOf: one through an open policy
 * and its access bits, the other straight to a named computer with Win32 errors.
 */
#include "platform/lsa/privileges.h"

#include "platform/lsa/policyhandle_p.h"
#include "platform/lsa/righttable_p.h"
#include "platform/world/internal.h"

namespace platform::lsa {

namespace {

bool displayNameOf(const QString& name, QString& displayName, quint32& languageId) {
  const RightName* r = findRight(name);
  // Unknown names and logon rights fail alike, and both outputs keep the caller's values.
  if (!r || !r->display) return false;
  displayName = QString::fromLatin1(r->display);
  languageId = kEnglishLanguage;
  return true;
}

}  // namespace

NTSTATUS LsaLookupPrivilegeDisplayName(const Policy& policy, const QString& name, QString& displayName, quint32& languageId) {
  if (const NTSTATUS s = beginCall(policy, POLICY_LOOKUP_NAMES, "LsaLookupPrivilegeDisplayName")) return s;
  return displayNameOf(name, displayName, languageId) ? STATUS_SUCCESS : STATUS_NO_SUCH_PRIVILEGE;
}

Status LookupPrivilegeDisplayName(const QString& system, const QString& name, QString& displayName, quint32& languageId) {
  world::Target target;
  // No policy is involved, so no access bits are tested; reaching the computer is the only
  // precondition.
  if (const Status s = world::reach(system, "LookupPrivilegeDisplayName", target)) return s;
  return displayNameOf(name, displayName, languageId) ? ERROR_SUCCESS : ERROR_NO_SUCH_PRIVILEGE;
}

}  // namespace platform::lsa
