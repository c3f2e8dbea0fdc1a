// Send Mail and Visit of the directory sheets: an e-mail address handed to
// the desktop's mail program as a mailto: address, a web page opened in the
// desktop's browser. Both go through the shell with one checked argument;
// nothing else is ever started.
#pragma once

#include <QString>
#include <QUrl>

namespace adeditors {

// A plain address "local@domain": printable characters only, no blanks and
// none of the characters that would add headers or parameters to a mailto:
// address ("?", "&", "%", "<", ">", ...).
bool IsMailAddress(const QString& address);
// The http or https address an entry names ("www.example.test" counts as
// http); an empty URL for any other scheme or a malformed entry.
QUrl WebAddress(const QString& entry);

// Send Mail: nothing for an empty address; a warning for one that is not a
// plain address or when no mail program takes it.
void SendMail(const QString& address);
// Visit: a warning for an entry that is not a web address or when no
// browser takes it.
void VisitWebPage(const QString& entry);

}  // namespace adeditors
