/*
 * Writes event trees as XML into an XmlText, putting a template's values in place on the way. node
 * decides what a tree node becomes: a nested fragment, one element per array item, inline text or
 * nothing; element then writes the tags and attributes and goes down into the children. The values
 * travel along as a pointer, and null means that no template values apply. substitutionOf gives
 * the one verdict on a value that counting, omission and writing all rely on, so these must keep
 * agreeing.
 */
#include "platform/wevt/xmlwriter_p.h"

#include <string>

namespace platform::wevt::evtx {

namespace {

Sub substitution(const Node& s, const Substitutions& in) { return substitutionOf(s.index, s.optional, in); }

// An element filled by one array value stands once for each of its items.
const Value* arrayValue(const Node& n, const Substitutions& in) {
  // The substitution must be the only child; an array beside text or other children does not
  // repeat the element. The result points into in.values.
  if (n.kind != Node::Element || n.children.size() != 1 || n.children.front().kind != Node::Substitution) return nullptr;
  const std::uint16_t index = n.children.front().index;
  return index < in.values.size() && (in.values[index].type & EVT_VARIANT_TYPE_ARRAY) ? &in.values[index] : nullptr;
}

// An element whose content is only optional values that are all absent is left out.
bool omitted(const Node& n, const Substitutions& in) {
  // An element with no children at all is kept, and attributes play no part in the decision. One
  // required value or one present optional value is enough to keep the element.
  if (n.kind != Node::Element || n.children.empty()) return false;
  for (const Node& c : n.children)
    if (c.kind != Node::Substitution || !c.optional || substitution(c, in) != Sub::Absent) return false;
  return true;
}

// How many nodes a template node stands for once its values are in place.
Size copies(const Node& n, const Substitutions* in) {
  if (!in) return 1;
  if (n.kind == Node::Substitution) return substitution(n, *in) == Sub::Absent ? 0 : 1;
  if (const Value* array = arrayValue(n, *in)) {
    Size count = 0;
    Value item;
    // An empty array counts 0, so its element disappears; three items count 3.
    for (Size at = 0; nextArrayItem(*array, at, item);) ++count;
    return count;
  }
  return omitted(n, *in) ? 0 : 1;
}

// The tree standing for a node that is a nested fragment, with its values.
struct Nested {
  const Node* node = nullptr;
  const Substitutions* in = nullptr;
  explicit operator bool() const { return node; }
};

// A finished tree needs no values, so its pointer is null. A fragment still in template form
// brings its own values, which replace those of the enclosing template.
Nested nestedOf(const Node& n, const Substitutions* in) {
  if (n.nested) return {n.nested.get(), nullptr};
  if (in && n.kind == Node::Substitution && substitution(n, *in) == Sub::Nested) {
    const Fragment& f = *in->nested[n.index];
    return f.tree ? Nested{f.tree.get(), nullptr} : Nested{f.root, &f.values};
  }
  return {};
}

}  // namespace

Sub substitutionOf(std::uint16_t index, bool optional, const Substitutions& in) {
  // An index past the end of the values is treated as absent, not as an error.
  if (index >= in.values.size()) return Sub::Absent;
  const Value& v = in.values[index];
  // An empty string is absent only where the template marks it optional; in a required place it is
  // Plain and writes nothing, but still keeps its element or attribute.
  if (v.type == EvtVarTypeNull || (optional && v.bytes.empty())) return Sub::Absent;
  // nested is indexed like values, so a Nested verdict guarantees that the pointer at that index
  // is set.
  if (v.type == EvtVarTypeBinXml) return in.nested[index] ? Sub::Nested : Sub::Absent;
  return Sub::Plain;
}

// Starting at the buffer's present size keeps line from putting a break between earlier text and
// this writer's first tag.
XmlWriter::XmlWriter(XmlStyle style, XmlText& out) : XmlWriter(style, out, out.size()) {}

XmlWriter::XmlWriter(XmlStyle style, XmlText& out, Size start)
    : indented_(style == XmlStyle::Indented), quote_(indented_ ? u'"' : u'\''), out_(out), start_(start) {}

// Picks the same root as write does, the first that stands for at least one node. A root repeated
// by an array gives null, since no single node stands for it.
const Node* XmlWriter::standingRoot(const std::vector<Node>& roots, const Substitutions& values) {
  for (const Node& root : roots)
    if (copies(root, &values) > 0) return arrayValue(root, values) ? nullptr : &root;
  return nullptr;
}

bool XmlWriter::write(const std::vector<Node>& roots, const Substitutions& values) {
  for (const Node& root : roots) {
    if (copies(root, &values) == 0) continue;
    if (const Value* array = arrayValue(root, values)) {
      Value first;
      Size at = 0;
      // copies was above 0, so there is a first item; only that one is written, which leaves the
      // output with a single root element.
      nextArrayItem(*array, at, first);
      element(root, &values, &first, 0);
    } else {
      node(root, &values, 0);
    }
    return true;
  }
  return false;
}

void XmlWriter::write(const Fragment& f, int depth) {
  if (f.tree) node(*f.tree, nullptr, depth);
  else node(*f.root, &f.values, depth);
}

void XmlWriter::line(int depth) {
  if (!indented_) return;
  // No break before the first line this writer produces.
  if (out_.size() > start_) out_.append(u'\n');
  for (int i = 0; i < depth; ++i) out_.append(u"  ");
}

void XmlWriter::inlineNode(const Node& n, const Substitutions* in) {
  switch (n.kind) {
    case Node::Text: out_.appendValue(n.value, 0); break;
    case Node::Substitution:
      // Absent values write nothing, and nested fragments are left to element, which looks for
      // them before coming here.
      if (in && substitution(n, *in) == Sub::Plain) out_.appendValue(in->values[n.index], 0);
      break;
    case Node::CharRef:
      out_.append(u"&#");
      // The reference is written by its number and not escaped again: index 38 gives &#38;.
      out_.appendLatin1(std::to_string(n.index));
      out_.append(u';');
      break;
    case Node::EntityRef: out_.append(u'&'), out_.append(n.name), out_.append(u';'); break;
    case Node::CData: out_.append(u"<![CDATA["), out_.append(n.text), out_.append(u"]]>"); break;
    case Node::Pi: out_.append(u"<?"), out_.append(n.name), out_.append(u' '), out_.append(n.text), out_.append(u"?>"); break;
    default: break;
  }
}

void XmlWriter::node(const Node& n, const Substitutions* in, int depth) {
  // A nested tree does not use the surrounding template's values, so they are dropped here.
  if (n.nested) return node(*n.nested, nullptr, depth);
  if (n.kind != Node::Element) return inlineNode(n, in);
  if (const Value* array = in ? arrayValue(n, *in) : nullptr) {
    Value item;
    for (Size at = 0; nextArrayItem(*array, at, item);) element(n, in, &item, depth);
    return;
  }
  if (!in || !omitted(n, *in)) element(n, in, nullptr, depth);
}

void XmlWriter::attribute(const Attribute& a, const Substitutions* in) {
  // Most attributes are one value: it is written as it is escaped.
  if (a.value.size() == 1 && (a.value.front().kind == Node::Text || a.value.front().kind == Node::Substitution)) {
    const Node& part = a.value.front();
    // An absent value removes the whole attribute, name included.
    if (part.kind == Node::Substitution && (!in || substitution(part, *in) == Sub::Absent)) return;
    // A nested fragment is not written inside an attribute; the attribute then stands with an
    // empty value.
    const bool plain = part.kind == Node::Text || substitution(part, *in) == Sub::Plain;
    startAttribute(a.name);
    if (plain) out_.appendValue(part.kind == Node::Text ? part.value : in->values[part.index], quote_);
    out_.append(quote_);
    return;
  }
  std::u16string text;
  // An attribute without parts is written as empty. Otherwise one part that is not absent is
  // enough: the text "a" followed by an absent value gives "a".
  bool present = a.value.empty();
  for (const Node& part : a.value) {
    if (part.kind == Node::Substitution) {
      const Sub s = in ? substitution(part, *in) : Sub::Absent;
      if (s == Sub::Absent) continue;
      if (s == Sub::Plain) appendValueText(text, in->values[part.index]);
    } else {
      if (part.kind == Node::Text) appendValueText(text, part.value);
      else text += part.text;
    }
    present = true;
  }
  if (!present) return;
  startAttribute(a.name);
  // The parts are joined unescaped and escaped once here.
  out_.appendEscaped(text, quote_);
  out_.append(quote_);
}

void XmlWriter::startAttribute(std::u16string_view name) {
  out_.append(u' ');
  out_.append(name);
  out_.append(u'=');
  out_.append(quote_);
}

void XmlWriter::element(const Node& n, const Substitutions* in, const Value* only, int depth) {
  line(depth);
  out_.append(u'<');
  out_.append(n.name);
  for (const Attribute& a : n.attributes) attribute(a, in);
  // The content is written, then taken back for "/>" when it came to nothing.
  const Size mark = out_.size();
  out_.append(u'>');
  bool blockContent = false, filled = false;   // filled: content that shows nothing still fills the element
  if (only) {
    out_.appendValue(*only, 0);
  } else {
    for (const Node& c : n.children) {
      const Nested nested = nestedOf(c, in);
      if (c.kind == Node::Element || (nested && nested.node->kind == Node::Element)) {
        // Skipped before blockContent is set, so an element whose children all vanish can still
        // close as "/>".
        if (copies(c, in) == 0) continue;
        // The fragment goes on with its own values, one level deeper.
        if (nested) node(*nested.node, nested.in, depth + 1);
        else node(c, in, depth + 1);
        blockContent = true;
      } else if (!nested) {
        inlineNode(c, in);
        filled = filled || (c.kind == Node::Substitution && !in);   // a value outside any template
      } else {
        filled = true;   // a fragment in a value that is not an element
      }
    }
  }
  // Only the ">" was added since mark: "<Data>" is cut back to "<Data" and ends as "<Data/>".
  if (!filled && out_.size() == mark + 1) {
    out_.truncate(mark);
    out_.append(u"/>");
    return;
  }
  // The end tag gets its own line only after child elements; plain text stays on one line, as in
  // <EventID>4624</EventID>.
  if (blockContent) line(depth);
  out_.append(u"</");
  out_.append(n.name);
  out_.append(u'>');
}

void appendXml(std::u16string& out, const Node& root, XmlStyle style) {
  XmlText text;
  XmlWriter(style, text).write(root);
  out.append(text.view());
}

}  // namespace platform::wevt::evtx
