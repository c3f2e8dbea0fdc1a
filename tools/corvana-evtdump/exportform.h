// Records in the export form of the reference readers (evtexport's text for
// classic records, evtxexport's indented XML for channel events), so that the
// two can be compared line by line.
#pragma once

#include "platform/eventlog/evtrecord.h"
#include "platform/wevt/evtxxml.h"

#include <QString>

namespace evtdump {

QString classicExportText(const platform::eventlog::EventRecord& r);
QString channelExportText(const platform::wevt::Node& event);

}  // namespace evtdump
