#include "platform/wevt/templatecache_p.h"

#include "platform/wevt/evtxbytes_p.h"

#include <algorithm>

namespace platform::wevt::evtx {

namespace {

constexpr Size kIdentifier = 4;   // where a definition's identifier starts: the link to the next before it
constexpr Size kNameLength = 6;   // where a name's length lies in it, its characters after

// The bytes read of the name at offset in chunk (its length and characters),
// as a template at `at` reading the offset at field would read them: nothing
// when it would read another thing (a name outside the chunk; a name defined
// right there, inline; an offset the element's start tells apart as zero).
std::optional<std::string_view> nameBytes(std::string_view chunk, Size at, Size field) {
  const Size name = le32(chunk.data() + at + field);
  if (name == 0 || name == at + field + 4 || name + 8 > Size(chunk.size())) return std::nullopt;
  const Size chars = le16(chunk.data() + name + kNameLength);
  if (name + 8 + 2 * chars + 2 > Size(chunk.size())) return std::nullopt;
  return chunk.substr(size_t(name + kNameLength), size_t(2 + 2 * chars));
}

Size footprint(const std::u16string& s) { return s.capacity() > std::u16string().capacity() ? Size(s.capacity() * sizeof(char16_t)) : 0; }
Size footprint(const std::string& s) { return s.capacity() > std::string().capacity() ? Size(s.capacity()) : 0; }

Size footprint(const std::vector<Node>& nodes);

// The bytes a node takes beyond its own.
Size footprint(const Node& n) {
  Size bytes = footprint(n.name) + footprint(n.text) + footprint(n.value.bytes) + footprint(n.children);
  bytes += Size(n.attributes.capacity() * sizeof(Attribute));
  for (const Attribute& a : n.attributes) bytes += footprint(a.name) + footprint(a.value);
  if (n.nested) bytes += Size(sizeof(Node)) + footprint(*n.nested);
  return bytes;
}

Size footprint(const std::vector<Node>& nodes) {
  Size bytes = Size(nodes.capacity() * sizeof(Node));
  for (const Node& n : nodes) bytes += footprint(n);
  return bytes;
}

}  // namespace

void TemplateReading::name(std::string_view chunk, Size field, Size name, Size nameEnd) {
  NameField f{.at = field - at, .inside = name >= at && nameEnd <= end, .name = {}};
  if (f.inside) {
    insideBytes.emplace_back(name - at, nameEnd - at);
  } else if (const std::optional<std::string_view> bytes = nameBytes(chunk, at, f.at)) {
    f.name = std::string(*bytes);
  } else {
    shareable = false;
  }
  names.push_back(std::move(f));
}

bool TemplateReading::sound() const {
  return shareable && std::none_of(names.begin(), names.end(), [&](const NameField& f) {
    return std::any_of(insideBytes.begin(), insideBytes.end(), [&](const auto& b) { return f.at < b.second && b.first < f.at + 4; });
  });
}

std::string TemplateCache::key(std::string_view chunk, Size at, Size end, int depth) {
  std::string k(chunk.data() + at + kIdentifier, 16);
  const std::int32_t tail[2] = {std::int32_t(end - at), depth};
  k.append(reinterpret_cast<const char*>(tail), sizeof tail);
  return k;
}

std::optional<std::string> TemplateCache::definition(std::string_view chunk, Size at, Size end, const std::vector<NameField>& names) {
  std::string d(chunk.data() + at + kIdentifier, size_t(end - at - kIdentifier));
  for (const NameField& f : names) {
    char* p = d.data() + f.at - kIdentifier;
    if (f.inside) {
      setLe32(p, le32(p) - std::uint32_t(at));
    } else {
      const std::optional<std::string_view> bytes = nameBytes(chunk, at, f.at);
      if (!bytes || *bytes != f.name) return std::nullopt;
      setLe32(p, 0);
    }
  }
  return d;
}

std::shared_ptr<ParsedTemplate> TemplateCache::find(std::string_view chunk, Size at, Size end, int depth) const {
  const auto found = entries_.find(key(chunk, at, end, depth));
  if (found == entries_.end()) return nullptr;
  for (const Entry& e : found->second)
    if (definition(chunk, at, end, e.names) == e.definition) return e.parsed;
  return nullptr;
}

void TemplateCache::keep(std::string_view chunk, const TemplateReading& reading, int depth, std::shared_ptr<ParsedTemplate> parsed) {
  if (!reading.sound()) return;
  std::optional<std::string> d = definition(chunk, reading.at, reading.end, reading.names);
  if (!d) return;
  Size& kept = *bytes_;
  Size bytes = Size(sizeof(Entry) + sizeof(ParsedTemplate)) + footprint(*d) + footprint(parsed->nodes);
  for (const NameField& f : reading.names) bytes += Size(sizeof f) + footprint(f.name);
  if (kept + bytes > kMaxBytes) {
    entries_.clear();
    kept = 0;
  }
  kept += bytes;
  parsed->texts.countIn(bytes_);
  entries_[key(chunk, reading.at, reading.end, depth)].push_back(Entry{std::move(*d), reading.names, std::move(parsed)});
}

}  // namespace platform::wevt::evtx
