// Private to the channel family: the binary XML of one .evtx chunk. Names,
// templates and nested fragments are found by offsets from the chunk's start;
// every offset and length is checked against the chunk, templates that refer
// to themselves and nesting deeper than a few levels are refused.
#pragma once

#include "platform/private.h"

#include "platform/wevt/evtxxml.h"
#include "platform/wevt/templatecache_p.h"
#include "platform/wevt/xmlwriter_p.h"

#include <QByteArray>
#include <QHash>

#include <optional>

namespace platform::wevt {

class CORVANA_PLATFORM_INTERNAL_EXPORT ChunkXml {
public:
  // With shared, templates parsed by the file's earlier chunks are taken
  // from it and this chunk's are kept in it.
  explicit ChunkXml(const QByteArray& chunk, TemplateCache* shared = nullptr) : chunk_(chunk), shared_(shared) {}
  // The resolved event of the record whose binary XML lies in [begin, end)
  // of the chunk; nothing when it is not sound.
  std::optional<Node> event(qsizetype begin, qsizetype end);
  // Appends the same event as XML straight from its template and its
  // substitution values, without building its tree; false when it is not
  // sound (out may then hold part of it).
  bool writeEvent(qsizetype begin, qsizetype end, XmlStyle style, QString& out);

private:
  using Template = ParsedTemplate;
  bool fragment(qsizetype& pos, qsizetype end, std::vector<Node>& out, int depth);
  bool content(qsizetype& pos, qsizetype end, std::vector<Node>& out, int depth, bool inAttribute);
  bool element(qsizetype& pos, qsizetype end, Node& out, int depth);
  // The bytes before an element's name: 7, or 5 without a dependency identifier.
  qsizetype startLength(qsizetype pos, qsizetype end) const;
  bool name(qsizetype& pos, qsizetype end, QString& out);
  bool templateInstance(qsizetype& pos, qsizetype end, std::vector<Node>& out, int depth);
  // The template of the instance at pos and its values; with borrow, the
  // values' bytes stay in the chunk and are valid as long as it is.
  Template* instance(qsizetype& pos, qsizetype end, std::vector<Value>& values, std::vector<qsizetype>& at, int depth, bool borrow);
  std::shared_ptr<const Node> nestedFragment(qsizetype at, qsizetype size, int depth);
  // The same fragment for writing: a template instance keeps its template
  // and borrowed values; anything else is resolved.
  std::shared_ptr<const Fragment> nestedForWriting(qsizetype at, qsizetype size, int depth);
  void nestedValues(Substitutions& s, const std::vector<qsizetype>& at, int depth);
  Template* templateAt(quint32 offset, qsizetype& pos, qsizetype end, int depth);
  // Parses the template defined in [at, end) of the chunk.
  std::shared_ptr<Template> parseTemplate(qsizetype at, qsizetype end, int depth);
  std::vector<Node> resolve(const std::vector<Node>& nodes, const std::vector<Value>& values, const std::vector<qsizetype>& at, int depth);
  std::vector<Attribute> resolveAttributes(const Node& n, const std::vector<Value>& values, const std::vector<qsizetype>& at, int depth);

  const QByteArray& chunk_;
  TemplateCache* shared_ = nullptr;
  TemplateReading* reading_ = nullptr;   // of the template being parsed
  QHash<quint32, std::shared_ptr<Template>> templates_;
  QHash<quint32, bool> building_;
  QHash<quint32, QString> names_;   // by offset: each name is made once
  // The values of the record being written, kept for the next one's.
  Substitutions values_;
  std::vector<qsizetype> valuesAt_;
};

}  // namespace platform::wevt
