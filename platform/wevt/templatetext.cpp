/*
 * Compiles a template's element tree into ready text with holes and writes records from it.
 * TemplateTexts::at counts uses by style and depth and calls compile on the second; compileElement
 * walks the tree, appending fixed text to one buffer and noting spans, holes and child elements.
 * Writing goes from write or writeFragment to node, which decides whether and how often an element
 * stands, and to element, which copies spans and fills holes. element goes back to node for child
 * elements, and through TemplateTexts again for fragments inside values.
 */
#include "platform/wevt/templatetext_p.h"

#include <algorithm>

namespace platform::wevt::evtx {

namespace {

// Whether no value changes what the node stands for.
bool fixed(const Node& n) {
  if (n.kind == Node::Substitution || n.nested) return false;
  for (const Attribute& a : n.attributes)
    if (!std::all_of(a.value.begin(), a.value.end(), fixed)) return false;
  return std::all_of(n.children.begin(), n.children.end(), fixed);
}

// Null for the index -1 of a hole that was never set, so callers can pass only.index without
// checking it first.
const Value* arrayOf(std::int32_t index, const Substitutions& in) {
  return index >= 0 && size_t(index) < in.values.size() && (in.values[size_t(index)].type & EVT_VARIANT_TYPE_ARRAY) ? &in.values[size_t(index)]
                                                                                                                     : nullptr;
}

}  // namespace

const TemplateText* TemplateTexts::at(XmlStyle style, int depth) {
  auto e = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.style == style && e.depth == depth; });
  if (e == entries_.end()) e = entries_.insert(entries_.end(), Entry{style, depth, 0, std::nullopt});   // keeps the others in place
  // Only the second use compiles. The count goes on from there, so a template that compile refuses
  // is not tried again and keeps giving null.
  if (++e->uses == 2) {
    e->text = TemplateText::compile(roots_, style, depth);
    if (e->text && counted_) *counted_ += e->text->footprint();
  }
  return e->text ? &*e->text : nullptr;
}

std::optional<TemplateText> TemplateText::compile(const std::vector<Node>& roots, XmlStyle style, int depth) {
  if (roots.size() != 1 || roots.front().kind != Node::Element || roots.front().nested) return std::nullopt;
  TemplateText t;
  t.style_ = style;
  // Must be the quote XmlWriter opens attributes with in this style, because element closes them
  // with it.
  t.quote_ = style == XmlStyle::Indented ? u'"' : u'\'';
  XmlText out;
  if (t.compileElement(roots.front(), depth, out) < 0) return std::nullopt;
  t.text_ = out.view();
  return t;
}

Size TemplateText::footprint() const {
  Size bytes = Size(sizeof *this + text_.capacity() * sizeof(char16_t) + elements_.capacity() * sizeof(Element));
  for (const Element& e : elements_)
    bytes += Size(e.attributes.capacity() * sizeof(AttributePart) + e.content.capacity() * sizeof(ContentPart));
  return bytes;
}

template <typename Write>
TemplateText::Span TemplateText::written(XmlText& out, Write&& write) {
  const Size at = out.size();
  write(out);
  return {at, out.size() - at};
}

std::int32_t TemplateText::compileElement(const Node& n, int depth, XmlText& text) {
  // Lines are written as they are inside an event; the root's is at its
  // start, where it writes nothing.
  const auto writer = [&](XmlText& out) { return XmlWriter(style_, out, -1); };
  // The slot is taken before the children take theirs, which puts the root at 0. The element is
  // built apart and moved in at the end because children grow elements_, which could leave a
  // reference into it dangling.
  const std::int32_t index = std::int32_t(elements_.size());
  elements_.emplace_back();
  Element e;
  e.depth = depth;
  e.open = written(text, [&](XmlText& out) {
    XmlWriter(style_, out, depth == 0 ? out.size() : -1).line(depth);   // only an event's root is at depth 0
    out.append(u'<');
    out.append(n.name);
  });
  for (const Attribute& a : n.attributes) {
    if (a.value.size() == 1 && a.value.front().kind == Node::Substitution) {
      e.attributes.push_back({written(text, [&](XmlText& out) { writer(out).startAttribute(a.name); }), {a.value.front().index, a.value.front().optional}});
    } else if (std::all_of(a.value.begin(), a.value.end(), fixed)) {
      e.attributes.push_back({written(text, [&](XmlText& out) { writer(out).attribute(a, nullptr); }), {}});
    } else {
      return -1;
    }
  }
  if (n.children.size() == 1 && n.children.front().kind == Node::Substitution) e.only = {n.children.front().index, n.children.front().optional};
  e.omittable = !n.children.empty() &&
                std::all_of(n.children.begin(), n.children.end(), [](const Node& c) { return c.kind == Node::Substitution && c.optional; });
  for (const Node& c : n.children) {
    if (c.nested) return -1;
    ContentPart part;
    if (c.kind == Node::Substitution) {
      part.hole = {c.index, c.optional};
    } else if (c.kind == Node::Element && !fixed(c)) {
      part.element = compileElement(c, depth + 1, text);
      if (part.element < 0) return -1;
    } else {
      ContentPart* last = e.content.empty() ? nullptr : &e.content.back();
      // Texts that lie end to end become one part: a span at 10 of size 5 followed by one at 15 of
      // size 7 becomes a span at 10 of size 12.
      const bool follows = last && last->element < 0 && last->hole.index < 0 && last->text.at + last->text.size == text.size();
      part.block = c.kind == Node::Element;
      part.text = written(text, [&](XmlText& out) {
        if (c.kind == Node::Element) writer(out).node(c, nullptr, depth + 1);
        else writer(out).inlineNode(c, nullptr);
      });
      if (follows) {   // one copy writes both texts
        last->text.size += part.text.size;
        last->block = last->block || part.block;
        continue;
      }
    }
    e.content.push_back(part);
  }
  // Kept apart from the end tag, since only the values show whether a child element stands and the
  // line is needed.
  e.closeLine = written(text, [&](XmlText& out) { writer(out).line(depth); });
  e.close = written(text, [&](XmlText& out) {
    out.append(u"</");
    out.append(n.name);
    out.append(u'>');
  });
  elements_[size_t(index)] = std::move(e);
  return index;
}

bool TemplateText::write(const Substitutions& values, XmlText& out) const {
  const Size start = out.size();
  const Element& root = elements_.front();
  if (const Value* array = arrayOf(root.only.index, values)) {
    // An event stands once: for the first item of an array.
    Value first;
    Size at = 0;
    if (!nextArrayItem(*array, at, first)) return false;
    element(root, values, &first, out, start);
    return true;
  }
  return node(root, values, out, start);
}

// Unlike in write, an array at the root gives an element for each item here, not just for the
// first.
void TemplateText::writeFragment(const Substitutions& values, XmlText& out, Size start) const {
  node(elements_.front(), values, out, start);
}

bool TemplateText::node(const Element& e, const Substitutions& in, XmlText& out, Size start) const {
  if (const Value* array = arrayOf(e.only.index, in)) {
    Value item;
    bool any = false;
    // Three items write three copies of the element, each with one item as its content; no items
    // write none, and false tells the parent that nothing stood.
    for (Size at = 0; nextArrayItem(*array, at, item); any = true) element(e, in, &item, out, start);
    return any;
  }
  if (e.omittable && std::all_of(e.content.begin(), e.content.end(), [&](const ContentPart& p) {
        return substitutionOf(std::uint16_t(p.hole.index), p.hole.optional, in) == Sub::Absent;
      }))
    return false;
  element(e, in, nullptr, out, start);
  return true;
}

void TemplateText::element(const Element& e, const Substitutions& in, const Value* only, XmlText& out, Size start) const {
  appendText(out, e.open);
  for (const AttributePart& a : e.attributes) {
    if (a.hole.index < 0) {
      appendText(out, a.text);
      continue;
    }
    // An absent value drops the attribute together with its name; one that is neither absent nor
    // plain leaves empty quotes.
    const Sub s = substitutionOf(std::uint16_t(a.hole.index), a.hole.optional, in);
    if (s == Sub::Absent) continue;
    appendText(out, a.text);
    if (s == Sub::Plain) out.appendValue(in.values[size_t(a.hole.index)], quote_);
    out.append(quote_);
  }
  // With an opening text of 5 characters at 0, mark is 5 and the size is 6 after the bracket. If
  // it is still 6 at the end and no fragment was met, the bracket is cut off and the element
  // closes itself.
  const Size mark = out.size();
  out.append(u'>');
  bool block = false, nested = false;
  if (only) {
    out.appendValue(*only, 0);
  } else {
    for (const ContentPart& p : e.content) {
      if (p.element >= 0) {
        // node comes first in the or: the other way round, a block already true would skip the
        // call and lose the element.
        block = node(elements_[size_t(p.element)], in, out, start) || block;
      } else if (p.hole.index < 0) {
        appendText(out, p.text);
        block = block || p.block;
      } else if (const Sub s = substitutionOf(std::uint16_t(p.hole.index), p.hole.optional, in); s == Sub::Plain) {
        out.appendValue(in.values[size_t(p.hole.index)], 0);
      } else if (s == Sub::Nested) {
        // A fragment in a value fills the element even when it is not an element itself.
        const Fragment& f = *in.nested[size_t(p.hole.index)];
        nested = true;
        if ((f.tree ? f.tree.get() : f.root)->kind == Node::Element) {
          // Null on a fragment template's first use in this style and depth, or when it can't be
          // compiled; XmlWriter then writes the fragment instead.
          const TemplateText* text = f.texts && f.root ? f.texts->at(style_, e.depth + 1) : nullptr;
          if (text) text->writeFragment(f.values, out, start);
          else XmlWriter(style_, out, start).write(f, e.depth + 1);
          block = true;
        }
      }
    }
  }
  if (out.size() == mark + 1 && !nested) {
    out.truncate(mark);
    out.append(u"/>");
    return;
  }
  if (block) appendText(out, e.closeLine);
  appendText(out, e.close);
}

}  // namespace platform::wevt::evtx
