/*
 * Builds each chunk of the log in memory and writes it to the device when the next event does not
 * fit or the file is finished. A RecordEncoder first encodes the event against the names and
 * templates of the open chunk without changing it; add then copies the record in and registers
 * what it newly defined. If there is no room, add flushes and encodes the event again, since
 * offsets count from the start of the chunk. Calls run open, add per event, finish; a device
 * failure sets failed_, which makes add and finish refuse until the next open.
 */
#include "platform/wevt/evtxwriter.h"

#include "platform/eventlog/bytes_p.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QHash>
#include <QtEndian>

#include <cstring>

namespace platform::wevt {

namespace {

constexpr char kFileSignature[8] = {'E', 'l', 'f', 'F', 'i', 'l', 'e', '\0'};
constexpr char kChunkSignature[8] = {'E', 'l', 'f', 'C', 'h', 'n', 'k', '\0'};
// The tables fill the space between the chunk header and the records: 128 + 64 * 4 = 384 and 384 +
// 32 * 4 = 512.
constexpr qsizetype kRecordsStart = 512;
constexpr qsizetype kNameTable = 128;       // 64 offsets of names, by hash
constexpr qsizetype kTemplateTable = 384;   // 32 offsets of templates, by identifier
// The file header stores the chunk count in 16 bits.
constexpr int kMaxChunks = 0xFFFF;

// kMore is a flag added to a token when more of its kind follows: kOpenStart | kMore is 0x41, an
// element with attributes.
enum Token : quint8 {
  kEnd = 0x00, kOpenStart = 0x01, kCloseStart = 0x02, kCloseEmpty = 0x03, kEndElement = 0x04, kValue = 0x05,
  kAttribute = 0x06, kCData = 0x07, kCharRef = 0x08, kEntityRef = 0x09, kPiTarget = 0x0a, kPiData = 0x0b,
  kTemplateInstance = 0x0c, kNormalSubstitution = 0x0d, kFragmentHeader = 0x0f, kMore = 0x40,
};

using eventlog::put16;
using eventlog::put32;
using eventlog::put64;
using eventlog::set32;

void put8(QByteArray& b, quint8 v) { b.append(char(v)); }
quint32 get32(const QByteArray& b, qsizetype at) { return eventlog::le32(b.constData() + at); }
void putChars(QByteArray& b, const QString& s) { b.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2); }

// Only the low 16 bits are kept. "AB" gives 65 * 65599 + 66 = 4264001, cut to 4161, which add puts
// in table slot 4161 % 64 = 1.
quint16 nameHash(const QString& name) {
  quint32 h = 0;
  for (const QChar c : name) h = h * 65599u + c.unicode();
  return quint16(h);
}

// A node with a nested fragment is replaced by that fragment, both here and in the encoder, so
// that shape and output agree.
const Node& unwrapped(const Node& n) { return n.nested ? *n.nested : n; }

// Everything of an event but its values: events of one shape share a template.
void shapeOf(const Node& node, QString& key) {
  const Node& n = unwrapped(node);
  switch (n.kind) {
    case Node::Element:
      key += QLatin1Char('<') + n.name;
      for (const Attribute& a : n.attributes) {
        key += QLatin1Char(' ') + a.name + QLatin1Char('=');
        for (const Node& part : a.value) shapeOf(part, key);
      }
      key += QLatin1Char('>');
      for (const Node& c : n.children) shapeOf(c, key);
      key += QStringLiteral("</>");
      break;
    // Only the type goes into the key, as the template's substitution token carries it; two events
    // that differ just in a value's type need two templates.
    case Node::Text: key += QStringLiteral("$%1;").arg(n.value.type); break;
    case Node::CharRef: key += QStringLiteral("&#%1;").arg(n.index); break;
    case Node::EntityRef: key += QLatin1Char('&') + n.name + QLatin1Char(';'); break;
    // The length before the text keeps a section that itself contains a bracket from reading like
    // a different sequence of nodes.
    case Node::CData: key += QStringLiteral("[%1:").arg(n.text.size()) + n.text + QLatin1Char(']'); break;
    case Node::Pi: key += QStringLiteral("?%1:").arg(n.name.size()) + n.name + QStringLiteral("%1:").arg(n.text.size()) + n.text; break;
    case Node::Substitution: key += QStringLiteral("!%1;").arg(n.value.type); break;
  }
}

}  // namespace

// The chunk being filled; free and lastRecord are offsets from its start. The bytes begin as zeros
// because a zero in a table slot or link means the chain ends there.
struct EvtxFileWriter::Chunk {
  QByteArray bytes = QByteArray(kEvtxChunkSize, '\0');
  qsizetype free = kRecordsStart;
  qsizetype lastRecord = 0;
  quint64 firstId = 0, lastId = 0;
  int records = 0;
  QHash<QString, quint32> names;       // name -> offset of its definition
  QHash<QString, quint32> templates;   // shape -> offset of its definition
};

namespace {

// The binary XML of one record as it will lie in a chunk from offset base on:
// names and templates the chunk already holds are referred to, new ones are
// defined where they are first used.
class RecordEncoder {
public:
  // base counts from the chunk's start and must be where bytes() will be placed, or the offsets
  // written inside would be wrong. The two maps are held by reference and must outlive the
  // encoder.
  RecordEncoder(const QHash<QString, quint32>& names, const QHash<QString, quint32>& templates, qsizetype base)
      : names_(names), templates_(templates), base_(base) {}

  // Encodes one event; call it once per encoder. On false the output may be incomplete and must be
  // dropped.
  bool event(const Node& event) {
    QString shape;
    shapeOf(event, shape);
    const QByteArray digest = QCryptographicHash::hash(shape.toUtf8(), QCryptographicHash::Md5);
    // The identifier is the digest's first four bytes, which also open the digest stored in the
    // definition, so the two match.
    const quint32 id = qFromLittleEndian<quint32>(digest.constData());
    put8(out_, kFragmentHeader), put8(out_, 1), put8(out_, 1), put8(out_, 0);
    put8(out_, kTemplateInstance), put8(out_, 1), put32(out_, id);
    // Looked up by the full shape rather than by the identifier, so two shapes whose identifiers
    // collide still get their own templates.
    if (const auto known = templates_.constFind(shape); known != templates_.constEnd()) {
      put32(out_, *known);
      // The walk still runs to collect the values in the order in which the template numbered
      // them, but writes nothing.
      emitting_ = false;
      element(event);
    } else {
      // The definition directly follows its own 4-byte offset. In a chunk's first record the base
      // is 512 + 24 = 536, ten bytes come before the offset, and the definition lies at 546 + 4 =
      // 550.
      newTemplate_ = {shape, at() + 4, id};
      put32(out_, newTemplate_.offset);
      put32(out_, 0);   // the next template of its table slot
      out_.append(digest);
      const qsizetype sizeAt = out_.size();
      put32(out_, 0);
      put8(out_, kFragmentHeader), put8(out_, 1), put8(out_, 1), put8(out_, 0);
      element(event);
      put8(out_, kEnd);
      set32(out_, sizeAt, quint32(out_.size() - sizeAt - 4));
    }
    put32(out_, quint32(values_.size()));
    for (const Value& v : values_) {
      // A value's size is stored in 16 bits, so a longer value makes the whole event unsound.
      if (v.bytes.size() > 0xFFFF) return false;
      put16(out_, quint16(v.bytes.size())), put8(out_, v.type), put8(out_, 0);
    }
    for (const Value& v : values_) out_.append(v.bytes);
    put8(out_, kEnd);
    return values_.size() <= 0xFFFF;
  }

  const QByteArray& bytes() const { return out_; }
  struct NewName {
    QString name;
    quint32 offset = 0;
    quint16 hash = 0;
  };
  const std::vector<NewName>& newNames() const { return newNames_; }
  struct NewTemplate {
    QString shape;
    quint32 offset = 0, id = 0;
  };
  const NewTemplate& newTemplate() const { return newTemplate_; }

private:
  quint32 at() const { return quint32(base_ + out_.size()); }

  void name(const QString& n) {
    if (!emitting_) return;
    // Zero can stand for unknown because records start at 512, so no definition lies at offset 0.
    // pending_ covers names first defined earlier in this same record.
    if (const quint32 known = names_.value(n, pending_.value(n, 0)); known != 0) {
      put32(out_, known);
      return;
    }
    const quint32 offset = at() + 4;
    put32(out_, offset);
    const quint16 hash = nameHash(n);
    put32(out_, 0);   // the next name of its table slot
    put16(out_, hash), put16(out_, quint16(n.size()));
    eventlog::putText(out_, n);
    // Kept apart from the chunk's names until add has stored the record; an attempt that does not
    // fit leaves no offsets behind.
    pending_.insert(n, offset);
    newNames_.push_back({n, offset, hash});
  }

  void token(quint8 t) {
    if (emitting_) put8(out_, t);
  }

  // The substitution number is the value's position in values_, so it must be written before the
  // value is appended. The append happens in both modes.
  void value(const Value& v) {
    if (emitting_) put8(out_, kNormalSubstitution), put16(out_, quint16(values_.size())), put8(out_, v.type);
    values_.push_back(v);
  }

  // Text, references and sections inside an element or an attribute.
  void part(const Node& n, bool more) {
    switch (n.kind) {
      case Node::Text: value(n.value); break;
      case Node::CharRef:
        token(kCharRef | (more ? kMore : 0));
        if (emitting_) put16(out_, n.index);
        break;
      case Node::EntityRef:
        token(kEntityRef | (more ? kMore : 0));
        name(n.name);
        break;
      case Node::CData:
        token(kCData | (more ? kMore : 0));
        if (emitting_) put16(out_, quint16(n.text.size())), putChars(out_, n.text);
        break;
      case Node::Pi:
        token(kPiTarget);
        name(n.name);
        token(kPiData);
        if (emitting_) put16(out_, quint16(n.text.size())), putChars(out_, n.text);
        break;
      case Node::Element: element(n); break;
      case Node::Substitution: break;
    }
  }

  // Writes an element and, through part, its content recursively. Sizes are left as zero and
  // filled in once the content is out; each counts the bytes after its own 4-byte field.
  void element(const Node& node) {
    const Node& n = unwrapped(node);
    if (n.kind != Node::Element) return part(n, false);
    const bool hasAttributes = !n.attributes.empty();
    token(hasAttributes ? quint8(kOpenStart | kMore) : quint8(kOpenStart));
    const qsizetype sizeAt = out_.size() + 2;
    if (emitting_) put16(out_, 0xFFFF), put32(out_, 0);   // no dependency; the size comes last
    name(n.name);
    if (hasAttributes) {
      const qsizetype listAt = out_.size();
      if (emitting_) put32(out_, 0);
      for (size_t i = 0; i < n.attributes.size(); ++i) {
        const Attribute& a = n.attributes[i];
        token(i + 1 < n.attributes.size() ? quint8(kAttribute | kMore) : quint8(kAttribute));
        name(a.name);
        // An attribute without parts still gets a value, an empty string written into the template
        // itself and not counted among the substitutions.
        if (a.value.empty()) {
          token(kValue);
          if (emitting_) put8(out_, EvtVarTypeString), put16(out_, 0);
        }
        for (size_t k = 0; k < a.value.size(); ++k) part(unwrapped(a.value[k]), k + 1 < a.value.size());
      }
      if (emitting_) set32(out_, listAt, quint32(out_.size() - listAt - 4));
    }
    if (n.children.empty()) {
      token(kCloseEmpty);
    } else {
      token(kCloseStart);
      for (size_t k = 0; k < n.children.size(); ++k) {
        const Node& c = unwrapped(n.children[k]);
        // A following element does not count as more content here, since it opens with its own
        // token.
        part(c, k + 1 < n.children.size() && unwrapped(n.children[k + 1]).kind != Node::Element);
      }
      token(kEndElement);
    }
    if (emitting_) set32(out_, sizeAt, quint32(out_.size() - sizeAt - 4));
  }

  const QHash<QString, quint32>& names_;
  const QHash<QString, quint32>& templates_;
  QHash<QString, quint32> pending_;
  qsizetype base_;
  bool emitting_ = true;
  QByteArray out_;
  std::vector<Value> values_;
  std::vector<NewName> newNames_;
  NewTemplate newTemplate_;
};

}  // namespace

EvtxFileWriter::EvtxFileWriter() = default;
EvtxFileWriter::~EvtxFileWriter() = default;

// The device is borrowed and must stay valid through finish. Zeros hold the place of the file
// header, whose counts are known only at the end.
bool EvtxFileWriter::open(QIODevice* device) {
  dev_ = device;
  chunk_ = std::make_unique<Chunk>();
  chunks_ = skipped_ = 0;
  nextRecordId_ = 1;
  failed_ = !device->seek(0) || device->write(QByteArray(kEvtxHeaderBlock, '\0')) != kEvtxHeaderBlock;
  return !failed_;
}

bool EvtxFileWriter::add(const EvtxRecord& record) {
  if (!dev_ || failed_) return false;
  // The second attempt needs a new encoder and a fresh reference, because flush replaces the
  // chunk.
  for (int attempt = 0; attempt < 2; ++attempt) {
    Chunk& c = *chunk_;
    RecordEncoder encoder(c.names, c.templates, c.free + 24);
    const bool sound = encoder.event(record.event);
    // A record has 24 bytes in front (mark, size, identifier, time) and its size again in 4 bytes
    // at the end.
    const qsizetype size = 24 + encoder.bytes().size() + 4;
    if (sound && c.free + size <= kEvtxChunkSize) {
      QByteArray r;
      r.reserve(size);
      put32(r, 0x00002a2a), put32(r, quint32(size)), put64(r, record.recordId), put64(r, record.writtenTime);
      r += encoder.bytes();
      put32(r, quint32(size));
      // The copy comes before the linking: the links are fields inside the record's definitions,
      // and two new names of one slot chain through them.
      std::memcpy(c.bytes.data() + c.free, r.constData(), size_t(size));
      for (const RecordEncoder::NewName& n : encoder.newNames()) {
        c.names.insert(n.name, n.offset);
        qsizetype link = kNameTable + 4 * (n.hash % 64);
        while (get32(c.bytes, link) != 0) link = get32(c.bytes, link);   // the chain's last name
        set32(c.bytes, link, n.offset);
      }
      if (const RecordEncoder::NewTemplate& t = encoder.newTemplate(); !t.shape.isEmpty()) {
        c.templates.insert(t.shape, t.offset);
        qsizetype link = kTemplateTable + 4 * (t.id % 32);
        while (get32(c.bytes, link) != 0) link = get32(c.bytes, link);
        set32(c.bytes, link, t.offset);
      }
      if (c.records++ == 0) c.firstId = record.recordId;
      c.lastId = record.recordId;
      c.lastRecord = c.free;
      c.free += size;
      nextRecordId_ = qMax(nextRecordId_, record.recordId + 1);
      // An event that does not fit an empty chunk would not fit the next one either, hence the
      // check for no records. chunks_ + 1 counts the open chunk, which still has to be written.
      return true;
    }
    // Too big for what is left of this chunk: once more in a new one.
    if (!sound || c.records == 0 || chunks_ + 1 >= kMaxChunks || !flush()) break;
  }
  ++skipped_;
  return false;
}

// Completes the header of the open chunk, writes it at its place and starts an empty one, also
// when the write failed.
bool EvtxFileWriter::flush() {
  Chunk& c = *chunk_;
  QByteArray& b = c.bytes;
  std::memcpy(b.data(), kChunkSignature, 8);
  qToLittleEndian<quint64>(c.firstId, b.data() + 8);
  qToLittleEndian<quint64>(c.lastId, b.data() + 16);
  qToLittleEndian<quint64>(c.firstId, b.data() + 24);
  qToLittleEndian<quint64>(c.lastId, b.data() + 32);
  set32(b, 40, 128);
  set32(b, 44, quint32(c.lastRecord));
  set32(b, 48, quint32(c.free));
  set32(b, 52, crc32(b.constData() + kRecordsStart, c.free - kRecordsStart));
  // Covers bytes 0 to 119 and the tables from 128 to 511, leaving out the checksum itself, so it
  // must follow all other header fields.
  set32(b, 124, crc32(b.constData() + 128, kRecordsStart - 128, crc32(b.constData(), 120)));
  const qint64 at = kEvtxHeaderBlock + qint64(chunks_) * kEvtxChunkSize;
  if (!dev_->seek(at) || dev_->write(b) != kEvtxChunkSize) failed_ = true;
  ++chunks_;
  chunk_ = std::make_unique<Chunk>();
  return !failed_;
}

// Without any stored event the file is just the header block, with a chunk count of 0.
bool EvtxFileWriter::finish() {
  if (!dev_ || failed_) return false;
  if (chunk_->records > 0) flush();
  QByteArray h(kEvtxHeaderBlock, '\0');
  std::memcpy(h.data(), kFileSignature, 8);
  qToLittleEndian<quint64>(0, h.data() + 8);
  // The last chunk's number counts from 0; the check keeps an empty file from wrapping below zero.
  qToLittleEndian<quint64>(chunks_ > 0 ? quint64(chunks_ - 1) : 0, h.data() + 16);
  qToLittleEndian<quint64>(nextRecordId_, h.data() + 24);
  set32(h, 32, 128);
  qToLittleEndian<quint16>(1, h.data() + 36);
  qToLittleEndian<quint16>(3, h.data() + 38);
  qToLittleEndian<quint16>(quint16(kEvtxHeaderBlock), h.data() + 40);
  qToLittleEndian<quint16>(quint16(chunks_), h.data() + 42);
  set32(h, 124, crc32(h.constData(), 120));
  if (!failed_ && (!dev_->seek(0) || dev_->write(h) != kEvtxHeaderBlock)) failed_ = true;
  return !failed_;
}

QByteArray evtxFileBytes(const EvtxRecordSource& each) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadWrite);
  EvtxFileWriter writer;
  writer.open(&buffer);
  each([&](const EvtxRecord& r) { writer.add(r); });
  writer.finish();
  return bytes;
}

// Hands the vector to the overload above as a source, in the vector's order.
QByteArray evtxFileBytes(const std::vector<EvtxRecord>& records) {
  return evtxFileBytes([&](const std::function<void(const EvtxRecord&)>& add) {
    for (const EvtxRecord& r : records) add(r);
  });
}

}  // namespace platform::wevt
