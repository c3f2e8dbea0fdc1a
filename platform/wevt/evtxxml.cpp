/*
 * Finds direct children, attributes and lone text values in an event tree, returning pointers into
 * the tree itself, and renders a tree as XML after converting it for the reading core.
 */
#include "platform/wevt/evtxxml.h"

#include "platform/wevt/evtxconvert_p.h"

namespace platform::wevt {

const Node* Node::child(const QString& elementName) const {
  for (const Node& c : children)
    if (c.kind == Element && c.name == elementName) return &c;
  return nullptr;
}

// Attributes of that name with several parts or a single non-text part are passed over.
const Value* Node::attribute(const QString& attributeName) const {
  for (const Attribute& a : attributes)
    if (a.name == attributeName && a.value.size() == 1 && a.value.front().kind == Text) return &a.value.front().value;
  return nullptr;
}

const Value* Node::content() const { return children.size() == 1 && children.front().kind == Text ? &children.front().value : nullptr; }

QString renderXml(const Node& root, XmlStyle style) {
  std::u16string out;
  evtx::appendXml(out, toCore(root), style);
  return qString(out);
}

}  // namespace platform::wevt
