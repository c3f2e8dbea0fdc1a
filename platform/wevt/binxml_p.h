// Private to the channel family: the binary XML of one .evtx chunk. Names,
// templates and nested fragments are found by offsets from the chunk's start;
// every offset and length is checked against the chunk, templates that refer
// to themselves and nesting deeper than a few levels are refused.
#pragma once

#include "platform/private.h"

#include "platform/wevt/evtxtree.h"
#include "platform/wevt/templatecache_p.h"
#include "platform/wevt/xmlwriter_p.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace platform::wevt::evtx {

class CORVANA_PLATFORM_INTERNAL_EXPORT ChunkXml {
public:
  // With shared, templates parsed by the file's earlier chunks are taken
  // from it and this chunk's are kept in it.
  explicit ChunkXml(const std::string& chunk, TemplateCache* shared = nullptr) : chunk_(chunk), shared_(shared) {}
  // The resolved event of the record whose binary XML lies in [begin, end)
  // of the chunk; nothing when it is not sound.
  std::optional<Node> event(Size begin, Size end);
  // Appends the same event as XML straight from its template and its
  // substitution values, without building its tree; false when it is not
  // sound (out may then hold part of it).
  bool writeEvent(Size begin, Size end, XmlStyle style, XmlText& out);

private:
  using Template = ParsedTemplate;
  bool fragment(Size& pos, Size end, std::vector<Node>& out, int depth);
  bool content(Size& pos, Size end, std::vector<Node>& out, int depth, bool inAttribute);
  bool element(Size& pos, Size end, Node& out, int depth);
  // The bytes before an element's name: 7, or 5 without a dependency identifier.
  Size startLength(Size pos, Size end) const;
  bool name(Size& pos, Size end, std::u16string& out);
  bool templateInstance(Size& pos, Size end, std::vector<Node>& out, int depth);
  // The template of the instance at pos and its values.
  Template* instance(Size& pos, Size end, std::vector<Value>& values, std::vector<Size>& at, int depth);
  std::shared_ptr<const Node> nestedFragment(Size at, Size size, int depth);
  // The same fragment for writing: a template instance keeps its template
  // and its values; anything else is resolved.
  std::shared_ptr<const Fragment> nestedForWriting(Size at, Size size, int depth);
  void nestedValues(Substitutions& s, const std::vector<Size>& at, int depth);
  Template* templateAt(std::uint32_t offset, Size& pos, Size end, int depth);
  // Parses the template defined in [at, end) of the chunk.
  std::shared_ptr<Template> parseTemplate(Size at, Size end, int depth);
  // Appends the nodes that the template's nodes stand for with the values to out.
  void resolve(const std::vector<Node>& nodes, const std::vector<Value>& values, const std::vector<Size>& at, int depth,
               std::vector<Node>& out);
  // Appends the node's attributes with the values to out (which is empty).
  void resolveAttributes(const Node& n, const std::vector<Value>& values, const std::vector<Size>& at, int depth,
                         std::vector<Attribute>& out);

  const std::string& chunk_;
  TemplateCache* shared_ = nullptr;
  TemplateReading* reading_ = nullptr;   // of the template being parsed
  std::unordered_map<std::uint32_t, std::shared_ptr<Template>> templates_;
  std::unordered_set<std::uint32_t> building_;
  std::unordered_map<std::uint32_t, std::u16string> names_;   // by offset: each name is made once
  // The values of the record being written, kept for the next one's.
  Substitutions values_;
  std::vector<Size> valuesAt_;
};

}  // namespace platform::wevt::evtx
