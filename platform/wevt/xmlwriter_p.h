// Private to the channel family: writes event XML from element trees. A tree
// is either resolved (its values in place) or a template's tree written with
// the substitution values of one template instance, so that a record read
// from a file is written without building a tree of its own.
#pragma once

#include "platform/private.h"

#include "platform/wevt/evtxtree.h"
#include "platform/wevt/xmltext_p.h"

#include <memory>
#include <vector>

namespace platform::wevt::evtx {

struct Fragment;

// The values of one template instance. A BinXml value's fragment comes in
// nested (nullptr when it is not sound: the value is left out).
struct CORVANA_PLATFORM_INTERNAL_EXPORT Substitutions {
  std::vector<Value> values;
  std::vector<std::shared_ptr<const Fragment>> nested;
};

// A fragment in a value: a resolved tree, or a template's root with the
// instance's values.
class TemplateTexts;
struct CORVANA_PLATFORM_INTERNAL_EXPORT Fragment {
  std::shared_ptr<const Node> tree;
  const Node* root = nullptr;
  Substitutions values;
  TemplateTexts* texts = nullptr;   // the template's ready texts, with root
};

// What a template's substitution stands for with an instance's values.
enum class Sub { Absent, Plain, Nested };
CORVANA_PLATFORM_INTERNAL_EXPORT Sub substitutionOf(std::uint16_t index, bool optional, const Substitutions& in);
class CORVANA_PLATFORM_INTERNAL_EXPORT XmlWriter {
public:
  // Appends to out.
  XmlWriter(XmlStyle style, XmlText& out);
  // Appends to out, where the event's text began at start.
  XmlWriter(XmlStyle style, XmlText& out, Size start);
  // Writes a resolved tree.
  void write(const Node& root) { node(root, nullptr, 0); }
  // Writes the first node that a template's roots stand for with the
  // values; false when they stand for none.
  bool write(const std::vector<Node>& templateRoots, const Substitutions& values);
  // The first of a template's roots that stands with the values, when it
  // stands once as it is (not left out, not repeated for an array).
  static const Node* standingRoot(const std::vector<Node>& templateRoots, const Substitutions& values);
  // Writes a value's fragment as an element at depth.
  void write(const Fragment& f, int depth);

private:
  friend class TemplateText;   // writes the parts of a template that no value changes
  void node(const Node& n, const Substitutions* in, int depth);
  void element(const Node& n, const Substitutions* in, const Value* only, int depth);
  void inlineNode(const Node& n, const Substitutions* in);
  void attribute(const Attribute& a, const Substitutions* in);
  void startAttribute(std::u16string_view name);
  void line(int depth);

  bool indented_;
  char16_t quote_;
  XmlText& out_;
  Size start_;
};

}  // namespace platform::wevt::evtx
