// Private to platform/outside: the terminal-server settings of the JQTTServ
// stand-in as the world keeps them, per account. The only code of the
// stand-in that runs SQL.
#pragma once

#include "platform/private.h"
#include "platform/world/internal.h"

#include <QHash>
#include <QVariant>

#include <optional>


namespace platform::outside::jqttservstore {

// Every setting the user called user on the reached computer stored (a
// number or a text), by class; a class not there keeps its default. None when
// the computer has no such user. Raises world::DbError.
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<QHash<qint32, QVariant>> userSettings(const world::Target& computer, const QString& user);
// Stores a number (qint32) or a text. Raises world::DbError.
CORVANA_PLATFORM_INTERNAL_EXPORT void store(qint64 accountId, qint32 configClass, const QVariant& value);

}  // namespace platform::outside::jqttservstore
