// Protection of stored secrets (the default password for new accounts and
// the like): authenticated encryption with libsodium under a per-user key.
//
// The key is 32 random bytes in a key file, by default
// $XDG_CONFIG_HOME/corvana/key, created on first use with mode 0600 in a
// folder of mode 0700. A key file that other users can read or change, or a
// folder that other users can write, is refused.
#pragma once

#include "platform/export.h"

#include <QByteArray>
#include <QString>

namespace platform::crypt {

// Where the key file is; setKeyFilePath("") goes back to the default.
CORVANA_PLATFORM_EXPORT QString keyFilePath();
CORVANA_PLATFORM_EXPORT void setKeyFilePath(const QString& path);

// The protected form of text; empty (with the reason in error) when the key
// cannot be had. Creates the key file when there is none.
CORVANA_PLATFORM_EXPORT QByteArray protect(const QString& text, QString* error = nullptr);
// The text back from its protected form. False, leaving text unchanged, when
// the data was changed, made under another key, or the key cannot be had.
CORVANA_PLATFORM_EXPORT bool unprotect(const QByteArray& data, QString& text, QString* error = nullptr);

}  // namespace platform::crypt
