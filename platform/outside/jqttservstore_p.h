// Private to platform/outside: the terminal-server settings of the JQTTServ
// stand-in as the world keeps them, per account. The only code of the
// stand-in that runs SQL.
#pragma once

#include "platform/private.h"

#include <QVariant>

#include <optional>

namespace platform::outside::jqttservstore {

// The stored value of a setting of the account (a number or a text), or
// none when the account keeps the default. Raises world::DbError.
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<QVariant> setting(qint64 accountId, qint32 configClass);
// Stores a number (qint32) or a text. Raises world::DbError.
CORVANA_PLATFORM_INTERNAL_EXPORT void store(qint64 accountId, qint32 configClass, const QVariant& value);

}  // namespace platform::outside::jqttservstore
