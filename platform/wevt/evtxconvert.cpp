/*
 * Deep-copies values and element trees between the reading core's standard-library types and the
 * platform's Qt types, in both directions. The node converters and convertAll call one another, so
 * the recursion follows the tree through children and attribute values, and through nested
 * fragments. Node kinds are cast by number, so the two Kind enumerations must keep the same order.
 */
#include "platform/wevt/evtxconvert_p.h"

namespace platform::wevt {

namespace {

template <typename To, typename From>
std::vector<To> convertAll(const std::vector<From>& from) {
  std::vector<To> out;
  out.reserve(from.size());
  for (const From& f : from) {
    if constexpr (std::is_same_v<To, Node>) out.push_back(fromCore(f));
    else out.push_back(toCore(f));
  }
  return out;
}

}  // namespace

// The length is passed along, so zero bytes inside a value survive the copy.
evtx::Value toCore(const Value& v) { return evtx::Value{v.type, std::string(v.bytes.constData(), size_t(v.bytes.size()))}; }

Value fromCore(const evtx::Value& v) { return Value{v.type, QByteArray(v.bytes.data(), qsizetype(v.bytes.size()))}; }

evtx::Node toCore(const Node& n) {
  evtx::Node out{.kind = evtx::Node::Kind(n.kind), .name = utf16Of(n.name), .attributes = {}, .children = convertAll<evtx::Node>(n.children),
                 .value = toCore(n.value), .text = utf16Of(n.text), .index = n.index, .optional = n.optional, .nested = nullptr};
  for (const Attribute& a : n.attributes) out.attributes.push_back(evtx::Attribute{utf16Of(a.name), convertAll<evtx::Node>(a.value)});
  // Each conversion makes its own copy of the fragment: nodes that shared one before no longer
  // share it afterwards.
  if (n.nested) out.nested = std::make_shared<const evtx::Node>(toCore(*n.nested));
  return out;
}

Node fromCore(const evtx::Node& n) {
  Node out{.kind = Node::Kind(n.kind), .name = qString(n.name), .attributes = {}, .children = convertAll<Node>(n.children),
           .value = fromCore(n.value), .text = qString(n.text), .index = n.index, .optional = n.optional, .nested = nullptr};
  for (const evtx::Attribute& a : n.attributes) out.attributes.push_back(Attribute{qString(a.name), convertAll<Node>(a.value)});
  if (n.nested) out.nested = std::make_shared<const Node>(fromCore(*n.nested));
  return out;
}

}  // namespace platform::wevt
