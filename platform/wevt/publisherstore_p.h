// Private to the channel family: the publisher metadata the world keeps for
// each computer that keeps channels.
#pragma once

#include "platform/private.h"

#include "platform/world/internal.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace platform::wevt::store {

CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<qint64> findPublisher(const world::Target& computer, const QString& name);
// The publisher's text of that kind ("level", "task", "opcode", "event",
// "parameter") and number; none when it has none.
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<QString> publisherText(qint64 publisherId, const char* kind, quint64 value);
// The names of the keywords whose bits are in mask, lowest bit first.
CORVANA_PLATFORM_INTERNAL_EXPORT QStringList keywordNames(qint64 publisherId, quint64 mask);

}  // namespace platform::wevt::store
