// Records in the export form of the reference readers (evtexport's text for
// classic records, evtxexport's indented XML for channel events), so that the
// two can be compared line by line; appended in UTF-8, as they are printed.
// The standard library alone: the tool loads no Qt.
#pragma once

#include "platform/eventlog/evtrecord.h"

#include <string>
#include <string_view>

namespace evtdump {

void appendClassicExport(std::string& out, const platform::eventlog::EventRecord& r);
// An event written as indented XML (evtx::FileReader::nextXml), as it is exported.
void appendChannelExport(std::string& out, std::u16string_view indentedXml);

}  // namespace evtdump
