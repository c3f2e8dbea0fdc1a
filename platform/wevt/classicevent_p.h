// Private to the channel family: classic records (saved .evt files) as event
// trees, the way the platform shows them through channel queries.
#pragma once

#include "platform/private.h"

#include "platform/eventlog/evtrecord.h"
#include "platform/wevt/evtxxml.h"

namespace platform::wevt {

CORVANA_PLATFORM_INTERNAL_EXPORT Node classicEvent(const eventlog::EventRecord& r, const QString& channel);

// Builders of event trees.
CORVANA_PLATFORM_INTERNAL_EXPORT Node elementNode(const QString& name, std::vector<Node> children = {}, std::vector<Attribute> attributes = {});
CORVANA_PLATFORM_INTERNAL_EXPORT Node textNode(Value v);
CORVANA_PLATFORM_INTERNAL_EXPORT Attribute attributeOf(const QString& name, Value v);

}  // namespace platform::wevt
