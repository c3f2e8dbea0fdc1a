// Private to the channel family: the templates a .evtx file's chunks have
// parsed, so that a chunk defining the same template as an earlier one takes
// its tree (and the ready texts made from it) instead of parsing it again.
//
// What a template's tree is made of: its definition's bytes and the names
// it refers to by their offsets in the chunk. A name lying inside the
// definition is the same when its offset, counted from the template's own
// start, is; a name elsewhere in the chunk (one an earlier template defined)
// is the same when its bytes are. Two definitions give the same tree when
// their bytes are equal but for the name offsets and each name is the same
// in that sense. A template holding another template is not shared.
#pragma once

#include "platform/private.h"

#include "platform/wevt/evtxtree.h"
#include "platform/wevt/templatetext_p.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::wevt::evtx {

// A template of a chunk parsed into its tree, with the ready texts made from it.
struct ParsedTemplate {
  std::vector<Node> nodes;
  TemplateTexts texts{nodes};
};

// A name offset a template's parse read, where it lies from the template's start.
struct NameField {
  Size at = 0;
  bool inside = false;   // the name lies wholly inside the definition
  std::string name;       // else the bytes read of it (its length and characters)
};

// What a template's parse read besides its definition's bytes.
struct TemplateReading {
  TemplateReading(Size at, Size end) : at(at), end(end) {}
  Size at = 0, end = 0;   // the definition in the chunk: its header and its body
  std::vector<NameField> names;
  std::vector<std::pair<Size, Size>> insideBytes;   // the bytes of each name inside, [from, to) from at
  bool shareable = true;
  // Notes the name offset read at field, of the name whose bytes are [name, nameEnd).
  void name(std::string_view chunk, Size field, Size name, Size nameEnd);
  // Shareable, and no name offset among the bytes of a name inside.
  bool sound() const;
};

class CORVANA_PLATFORM_INTERNAL_EXPORT TemplateCache {
public:
  // The tree parsed at depth from the same template as the one defined in
  // [at, end) of chunk, if one was kept.
  std::shared_ptr<ParsedTemplate> find(std::string_view chunk, Size at, Size end, int depth) const;
  // Keeps a template parsed at depth, when its reading allows.
  void keep(std::string_view chunk, const TemplateReading& reading, int depth, std::shared_ptr<ParsedTemplate> parsed);
  // The bytes of what it keeps: the definitions, their trees and the ready
  // texts made from them. Past a bound, all are let go.
  Size bytes() const { return *bytes_; }
  static constexpr Size kMaxBytes = 4 * 1024 * 1024;

private:
  struct Entry {
    std::string definition;   // from the identifier to the body's end, name offsets made comparable
    std::vector<NameField> names;
    std::shared_ptr<ParsedTemplate> parsed;
  };
  static std::string key(std::string_view chunk, Size at, Size end, int depth);
  // The definition in [at, end) of chunk with the names' offsets made
  // comparable: nothing when a name elsewhere is not the same.
  static std::optional<std::string> definition(std::string_view chunk, Size at, Size end, const std::vector<NameField>& names);

  std::unordered_map<std::string, std::vector<Entry>> entries_;   // by identifier, size and depth
  std::shared_ptr<Size> bytes_ = std::make_shared<Size>(0);   // shared with the ready texts of the templates kept
};

}  // namespace platform::wevt::evtx
