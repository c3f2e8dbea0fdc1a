/*
 * Turns a directory's signed groupType number into the icon position and caption that the group
 * listing shows.
 */
#include "console/main-window/groupscope.h"

#include "console/main-window/imagelists.h"

GroupScope groupScopeOf(qint32 groupType) {
  // -2147483646 is 0x80000002: negative with bit 0x2 set, so it gives "Global / Security".
  const QString type = groupType < 0 ? QStringLiteral("Security") : QStringLiteral("Distribution");
  if (groupType & 0x4) return {ObjectKind::local, QStringLiteral("Domain Local / ") + type};
  if (groupType & 0x2) return {ObjectKind::global, QStringLiteral("Global / ") + type};
  return {ObjectKind::universal, QStringLiteral("Universal / ") + type};
}
