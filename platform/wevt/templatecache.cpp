#include "platform/wevt/templatecache_p.h"

#include <QtEndian>

#include <algorithm>

namespace platform::wevt {

namespace {

constexpr qsizetype kMaxBytes = 4 * 1024 * 1024;
constexpr qsizetype kIdentifier = 4;   // where a definition's identifier starts: the link to the next before it
constexpr qsizetype kNameLength = 6;   // where a name's length lies in it, its characters after

// The bytes read of the name at offset in chunk (its length and characters),
// as a template at `at` reading the offset at field would read them: nothing
// when it would read another thing (a name outside the chunk; a name defined
// right there, inline; an offset the element's start tells apart as zero).
std::optional<QByteArray> nameBytes(const QByteArray& chunk, qsizetype at, qsizetype field) {
  const qsizetype name = qFromLittleEndian<quint32>(chunk.constData() + at + field);
  if (name == 0 || name == at + field + 4 || name + 8 > chunk.size()) return std::nullopt;
  const qsizetype chars = qFromLittleEndian<quint16>(chunk.constData() + name + kNameLength);
  if (name + 8 + 2 * chars + 2 > chunk.size()) return std::nullopt;
  return QByteArray::fromRawData(chunk.constData() + name + kNameLength, 2 + 2 * chars);
}

}  // namespace

void TemplateReading::name(const QByteArray& chunk, qsizetype field, qsizetype name, qsizetype nameEnd) {
  NameField f{.at = field - at, .inside = name >= at && nameEnd <= end, .name = {}};
  if (f.inside) {
    insideBytes.emplace_back(name - at, nameEnd - at);
  } else if (const std::optional<QByteArray> bytes = nameBytes(chunk, at, f.at)) {
    f.name = QByteArray(bytes->constData(), bytes->size());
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

QByteArray TemplateCache::key(const QByteArray& chunk, qsizetype at, qsizetype end, int depth) {
  QByteArray k(chunk.constData() + at + kIdentifier, 16);
  const qint32 tail[2] = {qint32(end - at), depth};
  k.append(reinterpret_cast<const char*>(tail), sizeof tail);
  return k;
}

std::optional<QByteArray> TemplateCache::definition(const QByteArray& chunk, qsizetype at, qsizetype end, const std::vector<NameField>& names) {
  QByteArray d(chunk.constData() + at + kIdentifier, end - at - kIdentifier);
  for (const NameField& f : names) {
    char* p = d.data() + f.at - kIdentifier;
    if (f.inside) {
      qToLittleEndian<quint32>(qFromLittleEndian<quint32>(p) - quint32(at), p);
    } else {
      const std::optional<QByteArray> bytes = nameBytes(chunk, at, f.at);
      if (!bytes || *bytes != f.name) return std::nullopt;
      qToLittleEndian<quint32>(0, p);
    }
  }
  return d;
}

std::shared_ptr<ParsedTemplate> TemplateCache::find(const QByteArray& chunk, qsizetype at, qsizetype end, int depth) const {
  const auto found = entries_.constFind(key(chunk, at, end, depth));
  if (found == entries_.constEnd()) return nullptr;
  for (const Entry& e : *found)
    if (definition(chunk, at, end, e.names) == e.definition) return e.parsed;
  return nullptr;
}

void TemplateCache::keep(const QByteArray& chunk, const TemplateReading& reading, int depth, std::shared_ptr<ParsedTemplate> parsed) {
  if (!reading.sound()) return;
  std::optional<QByteArray> d = definition(chunk, reading.at, reading.end, reading.names);
  if (!d) return;
  if (bytes_ + d->size() > kMaxBytes) {
    entries_.clear();
    bytes_ = 0;
  }
  bytes_ += d->size();
  entries_[key(chunk, reading.at, reading.end, depth)].push_back(Entry{std::move(*d), reading.names, std::move(parsed)});
}

}  // namespace platform::wevt
