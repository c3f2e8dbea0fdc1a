// The store of templates a file's chunks share: what it keeps stays under
// its bound, counted as the trees and texts it keeps, not only as the bytes
// of their definitions (a small definition may parse into a large tree).
#include "platform/wevt/templatecache_p.h"

#include <gtest/gtest.h>

using namespace platform::wevt;
using namespace platform::wevt::evtx;

namespace {

Node element(std::u16string name) {
  Node n;
  n.kind = Node::Element;
  n.name = std::move(name);
  return n;
}

// A tree of `elements` named empty elements under one root.
std::shared_ptr<ParsedTemplate> wideTemplate(int elements) {
  auto t = std::make_shared<ParsedTemplate>();
  Node root = element(u"EventData");
  for (int i = 0; i < elements; ++i) root.children.push_back(element(u"Data element of a long name"));
  t->nodes.push_back(std::move(root));
  return t;
}

}  // namespace

TEST(TemplateCache, CountsTheTreesAndTextsItKeeps) {
  std::string chunk(65536, '\0');
  constexpr Size kAt = 512, kEnd = kAt + 64;   // a definition of 64 bytes
  TemplateCache cache;
  std::weak_ptr<ParsedTemplate> first;
  for (int i = 0; i < 100; ++i) {
    chunk[size_t(kAt + 4)] = char(i);   // its identifier
    std::shared_ptr<ParsedTemplate> t = wideTemplate(1000);
    if (i == 0) first = t;
    const Size before = cache.bytes();
    cache.keep(chunk, TemplateReading(kAt, kEnd), 1, t);
    ASSERT_EQ(cache.find(chunk, kAt, kEnd, 1), t) << i;
    if (i > 0 && cache.bytes() > before) { EXPECT_GT(cache.bytes() - before, 1000 * Size(sizeof(Node))) << i; }
    // Ready texts made from a kept tree count as well.
    const Size beforeTexts = cache.bytes();
    ASSERT_EQ(t->texts.at(XmlStyle::Indented, 0), nullptr) << i;   // the first time, written from its tree
    ASSERT_NE(t->texts.at(XmlStyle::Indented, 0), nullptr) << i;
    EXPECT_GT(cache.bytes(), beforeTexts + 1000 * 20) << i;
    EXPECT_LE(cache.bytes(), TemplateCache::kMaxBytes) << i;
  }
  // The store let go of the first templates on the way.
  chunk[size_t(kAt + 4)] = char(0);
  EXPECT_EQ(cache.find(chunk, kAt, kEnd, 1), nullptr);
  EXPECT_TRUE(first.expired());
}
