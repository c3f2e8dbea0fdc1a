// The byte buffer a messenger pop-up is sent in.
#pragma once

#include <QByteArray>
#include <QString>

namespace lanbridge {

// The text in UTF-16LE, 2n + 1 bytes for n characters: the characters and the
// low byte of the terminating NUL.
QByteArray messageBuffer(const QString& text);

}  // namespace lanbridge
