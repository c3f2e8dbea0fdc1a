// Texts the console keeps in a scrambled hexadecimal form and turns back
// into plain text when it runs: directory query texts (UnscrambleText) and
// the ten element paths the channel reader renders for every event
// (UnscrambleRenderPath, with a check digit).
#pragma once

#include "platform/com/object.h"

#include <QString>
#include <QStringList>

namespace modMain {

// The character whose code in the ANSI code page the two digits give in
// hexadecimal; a character other than "0"-"9" and "A"-"F" counts as 0.
QChar HexPairToChar(const QString& pair);
// Reversed, each group of three reordered, then read as hexadecimal pairs.
QString UnscrambleText(const QString& scrambled);
// The body before the check digit, reversed, checked against the digit,
// each group of five reordered, then read as hexadecimal pairs. "" when the
// check digit is not a digit or does not match.
QString UnscrambleRenderPath(const QString& scrambled);

// The ten element paths of the channel reader in rendering order: creation
// time, provider, level, keywords, task, event ID, user SID, computer,
// opcode, event record ID.
QStringList renderPaths();
// Gives a channel reader the ten paths (its InitRC); its answer.
bool InitRenderContext(const platform::com::Object& reader);
// The record number of the first event of a saved .evtx file read through
// the channel reader; 1 when it cannot be read.
qint32 GetFirstEvtxRecordNumber(const QString& filePath, const QString& channelName);

}  // namespace modMain
