// Private to the channel family: an event's values read out of its tree, the
// same way from both kinds of tree an event handle holds: the platform's
// (channels of the world, saved classic logs) and the reading core's (saved
// .evtx files, read without a copy into the platform's types).
#pragma once

#include "platform/wevt/evtxconvert_p.h"
#include "platform/wevt/evtxxml.h"
#include "platform/wevt/query_p.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace platform::wevt::eventtree {

inline QStringView nameOf(const Node& n) { return n.name; }
inline QStringView nameOf(const evtx::Node& n) { return QStringView(n.name.data(), qsizetype(n.name.size())); }
inline QStringView nameOf(const Attribute& a) { return a.name; }
inline QStringView nameOf(const evtx::Attribute& a) { return QStringView(a.name.data(), qsizetype(a.name.size())); }
inline const Value& platformValue(const Value& v) { return v; }
inline Value platformValue(const evtx::Value& v) { return fromCore(v); }
inline QString textOf(const Value& v) { return valueText(v); }
inline QString textOf(const evtx::Value& v) { return valueText(fromCore(v)); }

// The element itself, or the fragment a BinXml value holds.
template <typename N>
const N& elementOf(const N& n) {
  return n.nested ? *n.nested : n;
}

// The first child element of that name.
template <typename N>
const N* child(const N& n, QStringView name) {
  for (const N& c : n.children)
    if (c.kind == N::Element && nameOf(c) == name) return &c;
  return nullptr;
}

// The first attribute of that name that holds one single value.
template <typename N>
const auto* attribute(const N& n, QStringView name) {
  for (const auto& a : n.attributes)
    if (nameOf(a) == name && a.value.size() == 1 && a.value.front().kind == N::Text) return &a.value.front().value;
  return static_cast<decltype(&n.value)>(nullptr);
}

// The element's value when it holds exactly one.
template <typename N>
const auto* content(const N& n) {
  return n.children.size() == 1 && n.children.front().kind == N::Text ? &n.children.front().value : nullptr;
}

// One step of a value path: an element name and an optional attribute test.
struct Step {
  QString element, predicateName, predicateValue;
};
struct Path {
  std::vector<Step> steps;
  QString attribute;
};

// The value a path names in the event (Null when it is absent); an element
// of several texts gives them joined.
template <typename N>
Value valueAt(const N& event, const Path& path) {
  const N* at = &event;
  for (size_t i = 0; i < path.steps.size(); ++i) {
    const Step& s = path.steps[i];
    if (i == 0) {
      if (nameOf(*at) != s.element) return {};
      continue;
    }
    const N* found = nullptr;
    for (const N& c : at->children) {
      const N& n = elementOf(c);
      if (n.kind != N::Element || nameOf(n) != s.element) continue;
      if (!s.predicateName.isEmpty()) {
        const auto* v = attribute(n, s.predicateName);
        if (!v || textOf(*v) != s.predicateValue) continue;
      }
      found = &n;
      break;
    }
    if (!found) return {};
    at = found;
  }
  if (!path.attribute.isEmpty()) {
    const auto* v = attribute(*at, path.attribute);
    return v ? Value(platformValue(*v)) : Value{};
  }
  if (const auto* v = content(*at)) return platformValue(*v);
  if (at->children.empty()) return {};
  QString text;
  for (const N& c : at->children)
    if (c.kind == N::Text) text += textOf(c.value);
  return Value::ofString(text);
}

// The values of the event's System element (system), or of the element after
// it that holds its data: one per child element, Null for one without a single value.
template <typename N>
std::vector<Value> sectionValues(const N& event, bool system) {
  std::vector<Value> values;
  const N* section = system ? child(event, u"System") : nullptr;
  if (!section)
    for (const N& n : event.children)
      if (n.kind == N::Element && nameOf(n) != u"System") section = &n;
  if (!section) return values;
  for (const N& n : section->children) {
    const N& el = elementOf(n);
    if (el.kind != N::Element) continue;
    const auto* v = content(el);
    values.push_back(v ? Value(platformValue(*v)) : Value{});
  }
  return values;
}

// What a query's filter looks at.
template <typename N>
EventFacts factsOf(const N& e) {
  EventFacts f;
  const N* system = child(e, u"System");
  if (!system) return f;
  if (const N* p = child(*system, u"Provider"))
    if (const auto* v = attribute(*p, u"Name")) f.provider = platformValue(*v).string();
  auto number = [&](QStringView name) -> quint64 {
    const N* n = child(*system, name);
    const auto* v = n ? content(*n) : nullptr;
    if (!v) return 0;
    const Value value = platformValue(*v);
    return value.type == EvtVarTypeString ? valueText(value).toULongLong() : value.integer();
  };
  f.eventId = number(u"EventID");
  f.recordId = number(u"EventRecordID");
  f.level = number(u"Level");
  f.task = number(u"Task");
  f.opcode = number(u"Opcode");
  return f;
}

}  // namespace platform::wevt::eventtree
