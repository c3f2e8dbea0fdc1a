// Small text and pointer procedures every window shares.
#pragma once

#include <QString>

class QTreeWidgetItem;
class QWidget;

namespace modMain {

// The text before its parenthesised suffix: "CORP (corp.example.com)" gives
// "CORP"; a text without "(" is returned whole.
QString StripParenSuffix(const QString& text);
// The texts of the node's path from the root, joined by "\".
QString GetNodeFullPath(const QTreeWidgetItem* node);
// An automation error number less the automation error base: 0x80070002
// gives 0x30002.
qint32 ObjectErrorOffset(qint32 number);
// True when an account name holds "/", "," or "?".
bool HasReservedNameChars(const QString& name);
// The program path of a command line: up to the first blank after the last
// "\" (so folders with blanks stay whole), or up to the first blank.
QString ExePathFromCommandLine(const QString& line);
// The busy pointer on window (or the normal one), shown at once.
void SetFormHourglass(QWidget& window, bool busy);

}  // namespace modMain
