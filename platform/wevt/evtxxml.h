// Channel events as element trees as the platform's calls take and give them:
// parsed from the binary XML of .evtx files (the reading core's trees,
// evtxtree.h) or built from the world's records, and rendered as event XML.
#pragma once

#include "platform/export.h"

#include "platform/wevt/evtxvalue.h"

#include <QString>

#include <memory>
#include <vector>

namespace platform::wevt {

struct Node;
struct CORVANA_PLATFORM_EXPORT Attribute {
  QString name;
  std::vector<Node> value;   // texts and values
};

struct CORVANA_PLATFORM_EXPORT Node {
  enum Kind { Element, Text, CharRef, EntityRef, CData, Substitution, Pi } kind = Text;
  QString name;                  // element, entity reference or processing-instruction target
  std::vector<Attribute> attributes;
  std::vector<Node> children;
  Value value;                   // Text: the value (typed for substituted values)
  QString text;                  // CData and processing-instruction data
  quint16 index = 0;             // Substitution: the value's number
  bool optional = false;
  std::shared_ptr<const Node> nested;   // a BinXml value: its own (resolved) fragment

  const Node* child(const QString& elementName) const;
  // The first attribute's single value, or nullptr.
  const Value* attribute(const QString& attributeName) const;
  // The element's content value when it holds exactly one value, or nullptr.
  const Value* content() const;
};

CORVANA_PLATFORM_EXPORT QString renderXml(const Node& root, XmlStyle style);

}  // namespace platform::wevt
