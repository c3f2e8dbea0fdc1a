// Records in the export form of the reference readers (evtexport's text for
// classic records, evtxexport's indented XML for channel events), so that the
// two can be compared line by line.
#pragma once

#include "platform/eventlog/evtrecord.h"

#include <QString>

namespace evtdump {

QString classicExportText(const platform::eventlog::EventRecord& r);
// An event written as indented XML (EvtxFileReader::nextXml), as it is exported.
QString channelExportText(const QString& indentedXml);

}  // namespace evtdump
