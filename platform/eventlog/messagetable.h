// Message tables: the numbered texts a message file carries, in the
// platform's resource layout:
//   u32 NumberOfBlocks, then per block u32 LowId, u32 HighId, u32 OffsetToEntries;
//   each entry u16 Length (the whole entry, padded to 4 bytes), u16 Flags
//   (1: UTF-16 text, 0: text in the ANSI code page), the text.
// Message files come from other computers: the parser checks every offset.
#pragma once

#include "platform/export.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <map>

namespace platform::eventlog {

class CORVANA_PLATFORM_EXPORT MessageTable {
public:
  // Parses bytes; false (and an empty table) when they are not a sound table.
  bool parse(const QByteArray& bytes);
  bool contains(quint32 id) const { return texts_.contains(id); }
  // The raw text of message id, with its insertion marks and line breaks.
  QString text(quint32 id) const { return texts_.value(id); }
  qsizetype size() const { return texts_.size(); }

  // Builds a table from numbered texts (written as UTF-16 entries).
  static QByteArray build(const std::map<quint32, QString>& texts);

private:
  QHash<quint32, QString> texts_;
};

}  // namespace platform::eventlog
