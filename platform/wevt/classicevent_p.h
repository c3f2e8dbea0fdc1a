// Private to the channel family: classic records (saved .evt files) as event
// trees, the way the platform shows them through channel queries.
#pragma once

#include "platform/eventlog/evtrecord.h"
#include "platform/wevt/evtxxml.h"

namespace platform::wevt {

Node classicEvent(const eventlog::EventRecord& r, const QString& channel);

// Builders of event trees.
Node elementNode(const QString& name, std::vector<Node> children = {}, std::vector<Attribute> attributes = {});
Node textNode(Value v);
Attribute attributeOf(const QString& name, Value v);

}  // namespace platform::wevt
