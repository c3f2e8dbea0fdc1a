// The words of a corvana-call command: a member (a name or "#DISPID"), its
// arguments ("s:TEXT", "i:NUMBER", "b:true|false", "x:HEX", "null", each by reference
// with a leading '&'), or a property assignment "NAME = ARG".
#pragma once

#include "platform/com/member.h"

#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

namespace corvana_call {

struct Command {
  platform::com::Member member = QString();
  QVariantList args;
  std::vector<bool> byRef;   // per argument
  bool assignment = false;   // NAME = ARG
};

// Parses the words of one call; error explains a malformed word.
std::optional<Command> parseCommand(const QStringList& words, QString& error);
// The words of one script line: separated by blanks, double quotes group
// ("s:two words" or s:"two words"), and """ inside quotes is one quote.
QStringList splitLine(const QString& line);
// An empty line, or one starting with '#' whose first word is not a DISPID.
bool isComment(const QStringList& words);

}  // namespace corvana_call
