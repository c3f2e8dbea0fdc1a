// The stored form of the component's directory queries: hexadecimal digits
// of the text's ANSI bytes, each group of three digits reordered, the whole
// reversed. The queries are turned into text only when a query is built.
#pragma once

#include <QString>

namespace unitscope::modMain {

QString UnscrambleText(const QString& scrambled);
// Two hexadecimal digits (upper case; anything else counts as 0) as the
// character of that code in the ANSI code page.
QString HexPairToChar(const QString& pair);

}  // namespace unitscope::modMain
