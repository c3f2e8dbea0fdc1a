// Records in the export form of the reference readers (evtexport's text for
// classic records, evtxexport's indented XML for channel events), so that the
// two can be compared line by line; appended in UTF-8, as they are printed.
#pragma once

#include "platform/eventlog/evtrecord.h"

#include <QByteArray>
#include <QStringView>

namespace evtdump {

void appendClassicExport(QByteArray& out, const platform::eventlog::EventRecord& r);
// An event written as indented XML (EvtxFileReader::nextXml), as it is exported.
void appendChannelExport(QByteArray& out, QStringView indentedXml);

}  // namespace evtdump
