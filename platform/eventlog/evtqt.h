// The Qt side of classic records and saved .evt files, for the platform's
// calls and the readers built on Qt: SIDs as QByteArray and QString, and
// saved files named by QString. evtrecord.h and evtfile.h hold the reader
// itself, with the standard library alone.
#pragma once

#include "platform/export.h"
#include "platform/eventlog/evtfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform::eventlog {

// The binary form of a SID text ("S-1-5-18"), empty when it is not one, and back.
CORVANA_PLATFORM_EXPORT QByteArray sidBytes(const QString& sidText);
CORVANA_PLATFORM_EXPORT QString sidText(const QByteArray& sid);

// reader.open() of the file at path.
CORVANA_PLATFORM_EXPORT bool openEvtFile(EvtFileReader& reader, const QString& path);

// A record's insertion strings as QStringList.
CORVANA_PLATFORM_EXPORT QStringList recordStrings(const EventRecord& record);

}  // namespace platform::eventlog
