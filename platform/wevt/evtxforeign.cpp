#include "platform/wevt/evtxforeign_p.h"

#include "platform/eventlog/evtrecord.h"
#include "platform/runtime/codepage.h"

namespace platform::wevt::evtx {

namespace {

std::u16string utf16Of(const QString& s) { return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size())); }

}  // namespace

std::u16string sidValueText(const std::string& bytes) { return utf16Of(eventlog::sidText(QByteArray(bytes.data(), qsizetype(bytes.size())))); }

std::u16string ansiValueText(const std::string& bytes) { return utf16Of(runtime::fromAnsi(QByteArray(bytes.data(), qsizetype(bytes.size())))); }

}  // namespace platform::wevt::evtx
