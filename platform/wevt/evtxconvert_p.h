// Private to the channel family: the platform's values and trees made from
// the reading core's and back.
#pragma once

#include "platform/private.h"

#include "platform/wevt/evtxtree.h"
#include "platform/wevt/evtxxml.h"

#include <QString>

#include <string_view>

namespace platform::wevt {

CORVANA_PLATFORM_INTERNAL_EXPORT evtx::Value toCore(const Value& v);
CORVANA_PLATFORM_INTERNAL_EXPORT Value fromCore(const evtx::Value& v);
CORVANA_PLATFORM_INTERNAL_EXPORT evtx::Node toCore(const Node& n);
CORVANA_PLATFORM_INTERNAL_EXPORT Node fromCore(const evtx::Node& n);

inline QString qString(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }
inline std::u16string utf16Of(QStringView s) { return std::u16string(s.utf16(), size_t(s.size())); }

}  // namespace platform::wevt
