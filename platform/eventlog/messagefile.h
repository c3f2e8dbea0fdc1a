// Message files and message formatting: LoadLibraryEx of a message file as a
// data file, FreeLibrary, and FormatMessage with the platform's insertion
// rules. Each computer of the world keeps its message files by path; a path
// names the local computer ("C:\WINDOWS\system32\netmsg.dll") or another one
// through its administrative shares ("\\SRV\ADMIN$\System32\netmsg.dll",
// "\\SRV\C$\WINNT\x.dll"). A message file holds one message table.
#pragma once

#include "platform/export.h"
#include "platform/eventlog/messagetable.h"
#include "platform/status.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace platform::eventlog {

inline constexpr quint32 LOAD_LIBRARY_AS_DATAFILE = 0x2;

inline constexpr quint32 FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x100;
inline constexpr quint32 FORMAT_MESSAGE_IGNORE_INSERTS = 0x200;
inline constexpr quint32 FORMAT_MESSAGE_FROM_STRING = 0x400;
inline constexpr quint32 FORMAT_MESSAGE_FROM_HMODULE = 0x800;
inline constexpr quint32 FORMAT_MESSAGE_FROM_SYSTEM = 0x1000;
inline constexpr quint32 FORMAT_MESSAGE_ARGUMENT_ARRAY = 0x2000;
inline constexpr quint32 FORMAT_MESSAGE_MAX_WIDTH_MASK = 0xFF;

inline constexpr quint32 LANG_USER_DEFAULT = 0x400;

// A loaded message file; empty when none.
using MessageModule = std::shared_ptr<const MessageTable>;

// Loads the message file at path as data. ERROR_SUCCESS; ERROR_MOD_NOT_FOUND
// (no such file, or its computer cannot be reached); ERROR_BAD_FORMAT (the
// file holds no sound message table); ERROR_INVALID_PARAMETER (flags other
// than LOAD_LIBRARY_AS_DATAFILE).
CORVANA_PLATFORM_EXPORT Status LoadLibraryEx(const QString& path, quint32 flags, MessageModule& out);
// Releases the module; the reference is emptied.
CORVANA_PLATFORM_EXPORT void FreeLibrary(MessageModule& module);

// Formats a message: from the text source (FORMAT_MESSAGE_FROM_STRING) or
// message messageId of module (FORMAT_MESSAGE_FROM_HMODULE). Insertions %1 to
// %99, each with an optional printf-style format between "!" marks (%1!s!,
// %2!5d!, %3!08lX!), take args[n-1]; with FORMAT_MESSAGE_IGNORE_INSERTS they
// stay as written. Escapes: %0 ends the message (no line break after it),
// %n a line break (CR LF), %r a carriage return, %t a tab, %b and "% " a
// blank, %% %. %! the character itself. The width bits: 0 keeps the line
// breaks of the text; FORMAT_MESSAGE_MAX_WIDTH_MASK turns them into blanks
// and keeps only %n breaks. bufferChars, without FORMAT_MESSAGE_ALLOCATE_BUFFER,
// is the room of the caller's buffer, terminating zero included.
// ERROR_SUCCESS; ERROR_MR_MID_NOT_FOUND (no such message); ERROR_INVALID_PARAMETER
// (an insertion beyond the arguments, no module or source); ERROR_INSUFFICIENT_BUFFER.
CORVANA_PLATFORM_EXPORT Status FormatMessage(quint32 flags, const QString& source, const MessageModule& module, quint32 messageId,
                     quint32 languageId, const QStringList* args, QString& out, quint32 bufferChars = 0);

// Expands the parameter references of a formatted message: each "%%" and the
// decimal digits after it (no digits: parameter 0) becomes parameterText(n),
// or stays as written when that gives none. Only the first limit references
// count (a negative limit: all of them); the text from the next one on is
// dropped.
CORVANA_PLATFORM_EXPORT QString ExpandParameterReferences(const QString& text,
                                                          const std::function<std::optional<QString>(quint32 number)>& parameterText,
                                                          qsizetype limit = -1);

}  // namespace platform::eventlog
