// Saved channel logs (.evtx files) for the platform's calls: records as the
// platform's trees or as XML, read through the reading core (evtxreader.h),
// which streams the file a chunk at a time, skips damaged chunks with a
// message and reads the records of every sound chunk.
#pragma once

#include "platform/export.h"

#include "platform/wevt/evtxreader.h"
#include "platform/wevt/evtxxml.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

namespace platform::wevt {

struct CORVANA_PLATFORM_EXPORT EvtxRecord {
  quint64 recordId = 0;
  quint64 writtenTime = 0;     // file time, UTC
  Node event;                  // the resolved <Event> element
};

// A record written as XML, for readers that want its text only.
struct CORVANA_PLATFORM_EXPORT EvtxRecordXml {
  quint64 recordId = 0;
  quint64 writtenTime = 0;
  QString xml;
};

class CORVANA_PLATFORM_EXPORT EvtxFileReader {
public:
  // False when the file cannot be opened or has no file header signature.
  bool open(const QString& path);
  // Reads the device, which stays the caller's.
  bool open(QIODevice* device);
  const EvtxHeader& header() const { return core_.header(); }

  // The next sound record, in file order, with where it lies (its chunk
  // number and its offset in the chunk). False at the end.
  bool next(EvtxRecord& out, qint64* chunk = nullptr, qsizetype* offset = nullptr);
  // The next sound record as XML, written straight from its template and
  // values (no tree is built).
  bool nextXml(EvtxRecordXml& out, XmlStyle style);
  // The record at a place next() gave.
  bool recordAt(qint64 chunk, qsizetype offset, EvtxRecord& out);
  // As evtx::FileReader::setSharedTemplates.
  void setSharedTemplates(bool on) { core_.setSharedTemplates(on); }
  // What was skipped so far ("chunk 3: bad signature"...).
  const QStringList& problems() const;

private:
  evtx::FileReader core_;
  mutable QStringList problems_;   // the core's, made as they are asked for
};

}  // namespace platform::wevt
