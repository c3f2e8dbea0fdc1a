/*
 * Builds a whole access list from the given entries and sets it as the named object's
 * discretionary list; the empty form takes the same path with no entries.
 */
#include "console/core/moddacl.h"

namespace sec = platform::security;

namespace modDACL {

bool replaceDacl(const QString& objectName, qint32 objectType, const std::vector<sec::ExplicitAccess>& entries) {
  if (objectName.isEmpty()) return false;
  sec::Acl acl;
  // No old list is passed in for merging, so the result holds these entries alone.
  if (sec::SetEntriesInAcl(entries, std::nullopt, acl) != platform::ERROR_SUCCESS) return false;
  return sec::SetNamedSecurityInfo(objectName, sec::SeObjectType(objectType), sec::DACL_SECURITY_INFORMATION, acl) ==
         platform::ERROR_SUCCESS;
}

bool SetEmptyDacl(const QString& objectName, qint32 objectType) { return replaceDacl(objectName, objectType, {}); }

}  // namespace modDACL
