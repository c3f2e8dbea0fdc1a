// Private to the channel family: a template of a .evtx chunk made ready for
// writing its records as XML. What no value changes (names, attributes and
// texts of the template, whole elements without values, indentation) is
// written once, escaped; a record is then written by copying those texts and
// writing its values in the holes between them, with no tree walked and no
// string made. It writes exactly what XmlWriter writes for the template and
// the same values.
#pragma once

#include "platform/private.h"

#include "platform/wevt/xmlwriter_p.h"

#include <string>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace platform::wevt::evtx {

class CORVANA_PLATFORM_INTERNAL_EXPORT TemplateText {
public:
  // Nothing for the shapes left to XmlWriter: roots other than one element,
  // an attribute whose value is several parts with a value among them, a
  // value already resolved in the template.
  // Its root at depth: 0 for an event's template, deeper for a fragment in
  // a value.
  static std::optional<TemplateText> compile(const std::vector<Node>& templateRoots, XmlStyle style, int depth);
  // Appends the event the template stands for with the values; false when
  // it stands for none.
  bool write(const Substitutions& values, XmlText& out) const;
  // Appends a fragment in a value, in an event that began at start.
  void writeFragment(const Substitutions& values, XmlText& out, Size start) const;
  // The bytes it takes.
  Size footprint() const;

private:
  struct Span {
    Size at = 0, size = 0;
  };
  struct Hole {   // a substitution
    std::int32_t index = -1;
    bool optional = false;
  };
  // A ready text, or (hole.index >= 0) an attribute filled by one value,
  // whose text is then its start (" name='").
  struct AttributePart {
    Span text;
    Hole hole;
  };
  // A ready text (block: it holds whole elements), a value or an element.
  struct ContentPart {
    Span text;
    Hole hole;
    std::int32_t element = -1;
    bool block = false;
  };
  struct Element {
    Span open;    // its line and "<name"
    std::vector<AttributePart> attributes;
    std::vector<ContentPart> content;
    Span closeLine, close;   // the line before "</name>" when it holds elements, and "</name>"
    int depth = 0;
    // When its content is a single value: it stands once for each item of an array.
    Hole only;
    // When its content is only optional values: left out when they are all absent.
    bool omittable = false;
  };

  std::int32_t compileElement(const Node& n, int depth, XmlText& text);
  // Where what write appends to text lies in it.
  template <typename Write>
  static Span written(XmlText& text, Write&& write);
  void appendText(XmlText& out, Span s) const { out.append(text_.data() + s.at, s.size); }
  // Writes the element (each of its copies); false when it stands for none.
  bool node(const Element& e, const Substitutions& in, XmlText& out, Size start) const;
  void element(const Element& e, const Substitutions& in, const Value* only, XmlText& out, Size start) const;

  XmlStyle style_ = XmlStyle::Platform;
  char16_t quote_ = 0;
  std::u16string text_;   // every ready text, one after another
  std::vector<Element> elements_;   // the root first
};

// The ready texts of one template of a chunk, made when it is written a
// second time in a style at a depth: a template written once is written from
// its tree.
class CORVANA_PLATFORM_INTERNAL_EXPORT TemplateTexts {
public:
  explicit TemplateTexts(const std::vector<Node>& templateRoots) : roots_(templateRoots) {}
  // Nothing while the template is written from its tree.
  const TemplateText* at(XmlStyle style, int depth);
  // From now on, adds the bytes of each text it makes to `bytes`.
  void countIn(std::shared_ptr<Size> bytes) { counted_ = std::move(bytes); }

private:
  struct Entry {
    XmlStyle style;
    int depth = 0;
    int uses = 0;
    std::optional<TemplateText> text;
  };
  const std::vector<Node>& roots_;
  std::deque<Entry> entries_;   // a text being written stays where it is while a fragment in a value adds another
  std::shared_ptr<Size> counted_;
};

}  // namespace platform::wevt::evtx
