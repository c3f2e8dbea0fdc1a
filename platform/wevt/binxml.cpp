/*
 * Decodes the binary XML in an event log chunk into a tree of nodes or into text. fragment,
 * element and content read the tokens by recursive descent, moving pos forward as they go and
 * returning false when the data does not fit. A template instance names a body and brings typed
 * values; the parsed body is kept by its chunk offset and reused. event returns a tree with the
 * values put in by resolve, while writeEvent writes a root template with its values directly and
 * skips that copy. Positions count from the start of the chunk.
 */
#include "platform/wevt/binxml_p.h"

#include "platform/wevt/evtxbytes_p.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform::wevt::evtx {

namespace {

// Bounds how deeply fragments and template instances may nest, so that damaged data cannot exhaust
// the stack. element allows four times as much, 48, because plain elements nest deeper than
// fragments do.
constexpr int kMaxDepth = 12;

// Token values without their 0x40 flag, which readers clear with & 0xBF. 0x41 is kOpenStart with
// the flag set: the element has attributes.
enum Token : std::uint8_t {
  kEnd = 0x00, kOpenStart = 0x01, kCloseStart = 0x02, kCloseEmpty = 0x03, kEndElement = 0x04, kValue = 0x05, kAttribute = 0x06,
  kCData = 0x07, kCharRef = 0x08, kEntityRef = 0x09, kPiTarget = 0x0a, kPiData = 0x0b, kTemplateInstance = 0x0c,
  kNormalSubstitution = 0x0d, kOptionalSubstitution = 0x0e, kFragmentHeader = 0x0f,
};

// Gives copy the node's own parts, without its content and attributes,
// which are resolved in the copy.
void copyBare(Node& copy, const Node& n) {
  copy.kind = n.kind;
  copy.name = n.name;
  copy.value = n.value;
  copy.text = n.text;
  copy.index = n.index;
  copy.optional = n.optional;
  copy.nested = n.nested;
}

}  // namespace

// Leaves the calling method with false unless n more bytes lie before end. It uses the caller's
// pos and end by name, so it fits only methods that return bool, and end must already lie within
// the chunk.
#define NEED(n) \
  if (pos < 0 || (n) < 0 || pos + (n) > end) return false

// Reads a 4-byte chunk offset at pos and gives the name stored there: its length in characters at
// byte 6, its text from byte 8, then 2 more bytes. A name of 5 characters takes 8 + 10 + 2 = 20
// bytes. It is checked against the chunk and not against end, because it may be stored far from
// its use.
bool ChunkXml::name(Size& pos, Size end, std::u16string& out) {
  NEED(4);
  const std::uint32_t offset = le32(chunk_.data() + pos);
  pos += 4;
  const Size at = Size(offset);
  if (at + 8 > Size(chunk_.size())) return false;
  const std::uint16_t chars = le16(chunk_.data() + at + 6);
  const Size size = 8 + 2 * Size(chars) + 2;
  if (at + size > Size(chunk_.size())) return false;
  // Comes before the cache lookup, so a template being parsed also notes the names that were
  // already known.
  if (reading_) reading_->name(chunk_, pos - 4, at, at + size);
  if (const auto known = names_.find(offset); known != names_.end()) {
    out = known->second;
  } else {
    out.resize(chars);
    std::memcpy(out.data(), chunk_.data() + at + 8, size_t(chars) * 2);
    names_.emplace(offset, out);
  }
  // With the offset field at 100, a name at 104 is inline and pos moves on to its end. This holds
  // for a cached name too, since its bytes still lie in the way.
  if (at == pos) pos += size;   // the name is stored here, inline
  return pos <= end;
}

// Reads one root: an element, which is appended, or a template instance, whose resolved nodes are
// appended. After an element the end token is skipped if present, and its absence is accepted.
bool ChunkXml::fragment(Size& pos, Size end, std::vector<Node>& out, int depth) {
  if (depth > kMaxDepth) return false;
  NEED(1);
  if (std::uint8_t(chunk_[pos]) == kFragmentHeader) {   // nested fragments may go without their header
    NEED(4);
    pos += 4;
  }
  NEED(1);
  const std::uint8_t t = std::uint8_t(chunk_[pos]) & 0xBF;
  if (t == kTemplateInstance) return templateInstance(pos, end, out, depth + 1);
  Node e;
  if (t != kOpenStart || !element(pos, end, e, depth + 1)) return false;
  out.push_back(std::move(e));
  if (pos < end && std::uint8_t(chunk_[pos]) == kEnd) ++pos;
  return true;
}

// An element's start: its token, a dependency identifier, its data size and
// its name. Writers leave the dependency identifier out of elements that
// stand outside any template. Read with the identifier, such an element's
// name offset takes the bytes after its own: zero (an inline name's link) or
// a number past any chunk, never the name of a sound element, which tells
// the two forms apart.
Size ChunkXml::startLength(Size pos, Size end) const {
  // Too few bytes are left for the longer form, 7 bytes and a 4-byte name offset, so only the
  // shorter one can fit.
  if (pos + 11 > end) return 5;
  const std::uint32_t name = le32(chunk_.data() + pos + 7);
  return name != 0 && name < std::uint32_t(Size(chunk_.size())) ? 7 : 5;
}

bool ChunkXml::element(Size& pos, Size end, Node& out, int depth) {
  if (depth > kMaxDepth * 4) return false;
  NEED(9);
  const bool hasAttributes = std::uint8_t(chunk_[pos]) & 0x40;
  pos += startLength(pos, end);
  out.kind = Node::Element;
  if (!name(pos, end, out.name)) return false;
  if (hasAttributes) {
    // These four bytes are skipped unread. The list ends at an attribute without the 0x40 flag or
    // at the first token that is no attribute.
    NEED(4);
    pos += 4;
    for (;;) {
      NEED(1);
      const std::uint8_t t = std::uint8_t(chunk_[pos]);
      if ((t & 0xBF) != kAttribute) break;
      ++pos;
      Attribute a;
      if (!name(pos, end, a.name) || !content(pos, end, a.value, depth, true)) return false;
      out.attributes.push_back(std::move(a));
      if (!(t & 0x40)) break;
    }
  }
  NEED(1);
  const std::uint8_t close = std::uint8_t(chunk_[pos++]);
  if (close == kCloseEmpty) return true;
  if (close != kCloseStart) return false;
  // content stops in front of a token it does not handle, so the end token is still there to be
  // checked here.
  if (!content(pos, end, out.children, depth, false)) return false;
  NEED(1);
  if (std::uint8_t(chunk_[pos++]) != kEndElement) return false;
  return true;
}

bool ChunkXml::content(Size& pos, Size end, std::vector<Node>& out, int depth, bool inAttribute) {
  for (;;) {
    // An attribute's value may end with the data, but an element's content may not, as its closing
    // token would be missing.
    if (pos >= end) return !inAttribute ? false : true;
    const std::uint8_t raw = std::uint8_t(chunk_[pos]);
    const std::uint8_t t = raw & 0xBF;
    Node n;
    switch (t) {
      case kOpenStart:
        // Within an attribute an element start ends the value, with pos left on it. Elsewhere a
        // child that cannot be read fails the whole content.
        if (inAttribute || !element(pos, end, n, depth + 1)) return inAttribute;
        break;
      case kValue: {
        NEED(4);
        n.value.type = std::uint8_t(chunk_[pos + 1]);
        const Size chars = le16(chunk_.data() + pos + 2);
        pos += 4;
        if (n.value.type != EvtVarTypeString) return false;
        NEED(2 * chars);
        n.value.bytes.assign(chunk_, size_t(pos), size_t(2 * chars));
        pos += 2 * chars;
        break;
      }
      case kCData: case kPiData: {
        NEED(3);
        const Size chars = le16(chunk_.data() + pos + 1);
        pos += 3;
        NEED(2 * chars);
        n.kind = t == kCData ? Node::CData : Node::Pi;
        n.text.resize(size_t(chars));
        std::memcpy(n.text.data(), chunk_.data() + pos, size_t(chars) * 2);
        pos += 2 * chars;
        if (t == kPiData) {
          // The data belongs to the Pi node that its target token has just appended, so it fills
          // that node instead of adding one. Data without a target fails.
          if (out.empty() || out.back().kind != Node::Pi) return false;
          out.back().text = n.text;
          continue;
        }
        break;
      }
      case kCharRef:
        NEED(3);
        n.kind = Node::CharRef;
        n.index = le16(chunk_.data() + pos + 1);
        pos += 3;
        break;
      case kEntityRef: case kPiTarget:
        ++pos;
        n.kind = t == kEntityRef ? Node::EntityRef : Node::Pi;
        if (!name(pos, end, n.name)) return false;
        break;
      case kNormalSubstitution: case kOptionalSubstitution:
        NEED(4);
        n.kind = Node::Substitution;
        n.optional = t == kOptionalSubstitution;
        n.index = le16(chunk_.data() + pos + 1);
        n.value.type = std::uint8_t(chunk_[pos + 3]);
        pos += 4;
        break;
      case kTemplateInstance: {
        if (inAttribute) return false;
        std::vector<Node> inner;
        if (!templateInstance(pos, end, inner, depth + 1)) return false;
        for (Node& i : inner) out.push_back(std::move(i));
        continue;
      }
      default:
        return true;   // the end of this content: the caller reads the closing token
    }
    out.push_back(std::move(n));
    if (inAttribute && !(raw & 0x40) && t != kNormalSubstitution && t != kOptionalSubstitution) {
      // a value without its "more follows" bit ends the attribute unless another value token follows
      if (pos >= end) return true;
      const std::uint8_t next = std::uint8_t(chunk_[pos]) & 0xBF;
      if (next != kValue && next != kCharRef && next != kEntityRef && next != kNormalSubstitution && next != kOptionalSubstitution) return true;
    }
  }
}

ChunkXml::Template* ChunkXml::templateAt(std::uint32_t offset, Size& pos, Size end, int depth) {
  if (reading_) reading_->shareable = false;   // a template within a template
  const Size at = Size(offset);
  if (at + 24 > Size(chunk_.size())) return nullptr;
  // The header takes 24 bytes, with the body's size at byte 20: for a template at 1000 and a size
  // of 200, the body runs from 1024 to 1224.
  const std::uint32_t size = le32(chunk_.data() + at + 20);
  const Size bodyEnd = at + 24 + Size(size);
  if (bodyEnd > Size(chunk_.size())) return nullptr;
  // Must come before the lookup: an inline definition has to be stepped over even when the
  // template is already known, because the instance's values follow it.
  if (at == pos) {
    if (bodyEnd > end) return nullptr;
    pos = bodyEnd;   // defined here, inline
  }
  if (const auto found = templates_.find(offset); found != templates_.end()) return found->second.get();
  // A template enters templates_ only once it is parsed, so the lookup above cannot catch one that
  // contains itself.
  if (building_.count(offset)) return nullptr;   // refers to itself
  // The depth goes along because the same body may parse at a shallow depth and exceed the limit
  // at a deeper one.
  std::shared_ptr<Template> t = shared_ ? shared_->find(chunk_, at, bodyEnd, depth) : nullptr;
  if (!t) t = parseTemplate(at, bodyEnd, depth);
  if (!t) return nullptr;
  templates_.emplace(offset, t);
  return t.get();
}

std::shared_ptr<ChunkXml::Template> ChunkXml::parseTemplate(Size at, Size end, int depth) {
  TemplateReading reading(at, end);
  // While the body is read, name and templateAt report to this reading. The outer one is put back
  // on success and on failure alike, since reading is a local and must not stay referenced.
  TemplateReading* const outer = std::exchange(reading_, &reading);
  building_.insert(std::uint32_t(at));
  auto t = std::make_shared<Template>();
  Size body = at + 24;
  const bool ok = fragment(body, end, t->nodes, depth);
  building_.erase(std::uint32_t(at));
  reading_ = outer;
  if (!ok) return nullptr;
  if (shared_) shared_->keep(chunk_, reading, depth, t);
  return t;
}

// Reads the template reference, an inline definition if there is one, the value count, a 4-byte
// entry per value (size, then type) and the values back to back. Two entries at 500 with sizes 4
// and 8 put the values at 508 and 512, and pos ends at 520. at keeps these positions, because
// nested binary XML has to be parsed in place in the chunk.
ChunkXml::Template* ChunkXml::instance(Size& pos, Size end, std::vector<Value>& values, std::vector<Size>& at, int depth) {
  if (depth > kMaxDepth || pos < 0 || pos + 10 > end) return nullptr;
  const std::uint32_t offset = le32(chunk_.data() + pos + 6);
  pos += 10;
  Template* t = templateAt(offset, pos, end, depth);
  if (!t || pos + 4 > end) return nullptr;
  const std::uint32_t count = le32(chunk_.data() + pos);
  pos += 4;
  // Checked before the resizes, so that a damaged count cannot ask for a huge allocation.
  if (count > std::uint32_t((end - pos) / 4)) return nullptr;
  values.resize(count);
  at.resize(count);
  Size data = pos + 4 * Size(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint16_t size = le16(chunk_.data() + pos + 4 * i);
    values[i].type = std::uint8_t(chunk_[pos + 4 * i + 2]);
    if (data + size > end) return nullptr;
    values[i].bytes.assign(chunk_.data() + data, size);
    at[i] = data;
    data += size;
  }
  pos = data;
  return t;
}

bool ChunkXml::templateInstance(Size& pos, Size end, std::vector<Node>& out, int depth) {
  std::vector<Value> values;
  std::vector<Size> at;
  const Template* t = instance(pos, end, values, at, depth);
  if (!t) return false;
  resolve(t->nodes, values, at, depth, out);
  return true;
}

// Keeps only the first node of the fragment. Null means too deep, unreadable or empty, and resolve
// then leaves the value out.
std::shared_ptr<const Node> ChunkXml::nestedFragment(Size at, Size size, int depth) {
  std::vector<Node> inner;
  Size p = at;
  if (depth < kMaxDepth && fragment(p, at + size, inner, depth + 1) && !inner.empty()) return std::make_shared<const Node>(std::move(inner.front()));
  return nullptr;
}

// Each node is made in its place in out: a node left out is taken back.
void ChunkXml::resolve(const std::vector<Node>& nodes, const std::vector<Value>& values, const std::vector<Size>& at, int depth,
                       std::vector<Node>& out) {
  if (out.empty()) out.reserve(nodes.size());
  for (const Node& n : nodes) {
    if (n.kind == Node::Substitution) {
      if (n.index >= values.size()) continue;
      const Value& v = values[n.index];
      // An empty value of a normal substitution still gives an empty text node. Only an optional
      // one vanishes, which can make its element vanish too.
      if (v.type == EvtVarTypeNull || (n.optional && v.bytes.empty())) continue;
      if (v.type == EvtVarTypeBinXml) {
        std::shared_ptr<const Node> nested = nestedFragment(at[n.index], v.bytes.size(), depth);
        if (!nested) continue;
        out.emplace_back().nested = std::move(nested);
      } else {
        out.emplace_back().value = v;
      }
      out.back().kind = Node::Text;
      continue;
    }
    // An element filled by one array value stands once for each of its items.
    if (n.kind == Node::Element && n.children.size() == 1 && n.children.front().kind == Node::Substitution) {
      const Node& sub = n.children.front();
      if (sub.index < values.size() && (values[sub.index].type & EVT_VARIANT_TYPE_ARRAY)) {
        Value item;
        // Three items under one Data element give three Data elements, each with one item as its
        // text and its own resolved attributes. Without items no element is made.
        for (Size itemAt = 0; nextArrayItem(values[sub.index], itemAt, item);) {
          Node& copy = out.emplace_back();
          copyBare(copy, n);
          copy.children.emplace_back().value = item;
          resolveAttributes(n, values, at, depth, copy.attributes);
        }
        continue;
      }
    }
    Node& copy = out.emplace_back();
    copyBare(copy, n);
    resolve(n.children, values, at, depth, copy.children);
    // An element whose content was only optional values that are absent is left out.
    if (n.kind == Node::Element && copy.children.empty() && !n.children.empty() &&
        std::all_of(n.children.begin(), n.children.end(), [](const Node& c) { return c.kind == Node::Substitution && c.optional; })) {
      // copy refers to this last node, so it must not be used after the removal.
      out.pop_back();
      continue;
    }
    resolveAttributes(n, values, at, depth, copy.attributes);
  }
}

void ChunkXml::resolveAttributes(const Node& n, const std::vector<Value>& values, const std::vector<Size>& at, int depth,
                                 std::vector<Attribute>& out) {
  out.reserve(n.attributes.size());
  for (const Attribute& a : n.attributes) {
    Attribute& ra = out.emplace_back();
    ra.name = a.name;
    resolve(a.value, values, at, depth, ra.value);
    // Drops an attribute whose parts all resolved to nothing, but keeps one that is already empty
    // in the template.
    if (ra.value.empty() && !a.value.empty()) out.pop_back();
  }
}

std::optional<Node> ChunkXml::event(Size begin, Size end) {
  std::vector<Node> nodes;
  Size pos = begin;
  if (begin < 0 || end > Size(chunk_.size()) || !fragment(pos, end, nodes, 0) || nodes.empty()) return std::nullopt;
  return std::move(nodes.front());
}

bool ChunkXml::writeEvent(Size begin, Size end, XmlStyle style, XmlText& text) {
  if (begin < 0 || end > Size(chunk_.size()) || begin >= end) return false;
  Size pos = begin;
  if (std::uint8_t(chunk_[pos]) == kFragmentHeader) pos += 4;
  if (pos >= end || (std::uint8_t(chunk_[pos]) & 0xBF) != kTemplateInstance) {
    const std::optional<Node> e = event(begin, end);
    if (e) XmlWriter(style, text).write(*e);
    return bool(e);
  }
  // values_ and valuesAt_ are members, so each call overwrites what the previous event left. Depth
  // 1 is what event, starting at 0, gives a root instance.
  Template* t = instance(pos, end, values_.values, valuesAt_, 1);
  if (!t) return false;
  nestedValues(values_, valuesAt_, 1);
  // Uses the text prepared for this style if there is one, else walks the template's nodes.
  if (const TemplateText* compiled = t->texts.at(style, 0)) return compiled->write(values_, text);
  return XmlWriter(style, text).write(t->nodes, values_);
}

void ChunkXml::nestedValues(Substitutions& s, const std::vector<Size>& at, int depth) {
  // Keeps nested the same length as values, index for index, and clears entries left from an
  // earlier event. An entry stays null for other types and for fragments that cannot be read.
  s.nested.assign(s.values.size(), nullptr);
  for (size_t i = 0; i < s.values.size(); ++i)
    if (s.values[i].type == EvtVarTypeBinXml) s.nested[i] = nestedForWriting(at[i], s.values[i].bytes.size(), depth);
}

// Depths as the tree path counts them: a nested fragment one below its
// instance's values, its own instance one below that.
std::shared_ptr<const Fragment> ChunkXml::nestedForWriting(Size at, Size size, int depth) {
  // Falls back to a resolved tree, for a fragment whose root is no template instance or whose
  // template gives no standing root.
  auto resolved = [&]() -> std::shared_ptr<const Fragment> {
    std::shared_ptr<const Node> tree = nestedFragment(at, size, depth);
    if (!tree) return nullptr;
    auto f = std::make_shared<Fragment>();
    f->tree = std::move(tree);
    return f;
  };
  const Size end = at + size;
  Size pos = at;
  if (depth >= kMaxDepth || pos >= end) return nullptr;
  if (std::uint8_t(chunk_[pos]) == kFragmentHeader) pos += 4;
  if (pos >= end || (std::uint8_t(chunk_[pos]) & 0xBF) != kTemplateInstance) return resolved();
  auto f = std::make_shared<Fragment>();
  std::vector<Size> offsets;
  // Matches the tree path: for values at depth 1, nestedFragment reads the fragment at 2 and its
  // instance at 3.
  Template* t = instance(pos, end, f->values.values, offsets, depth + 2);
  if (!t) return nullptr;
  nestedValues(f->values, offsets, depth + 2);
  f->root = XmlWriter::standingRoot(t->nodes, f->values);
  // A bare pointer into the template that templates_ holds, so the fragment must not be used after
  // that template is gone.
  f->texts = &t->texts;
  return f->root ? f : resolved();
}

#undef NEED

}  // namespace platform::wevt::evtx
