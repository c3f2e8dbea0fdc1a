// Messenger pop-ups: NetMessageBufferSend. The sender is a library function
// that not every computer has installed, so callers look it up first.
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform::net {

// Sends buffer (UTF-16LE text; an odd last byte is not a character) from
// server ("" = this machine) to recipient: a computer name, the name of a user
// logged on somewhere, or "DOMAIN*" for every computer of a domain. from ""
// names the sending computer. Every reached computer whose messenger runs
// keeps the message in its inbox.
// NERR_Success, NERR_NameNotFound (nobody to deliver to), ERROR_INVALID_PARAMETER.
using MessageBufferSendFn = std::function<Status(const QString& server, const QString& recipient,
                                                 const QString& from, const QByteArray& buffer)>;

// The sender as this machine loads it: empty when its messenger library
// lacks the function.
CORVANA_PLATFORM_EXPORT MessageBufferSendFn loadNetMessageBufferSend();

}  // namespace platform::net
