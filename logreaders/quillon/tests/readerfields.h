// Reading one channel record through a Skeinview in the tests: its fifteen
// fields and the render context every reader sets up after OpenLog.
#pragma once

#include "logreaders/quillon/skeinview.h"

namespace {

struct Fields {
  QString xml, dateTime, source, levelText, keywordText, opcodeText, task, account, computer, description;
  qint32 level = 0, hi = 0, lo = 0, opcode = 0, eventId = 0;
};

bool next(Skeinview& s, Fields& f) {
  return s.ViewNextLogRecordXML(f.xml, f.dateTime, f.source, f.level, f.hi, f.lo, f.opcode, f.levelText, f.keywordText, f.opcodeText, f.task,
                                f.eventId, f.account, f.computer, f.description);
}

bool initRC(Skeinview& s) {
  return s.InitRC(QStringLiteral("Event/System/TimeCreated/@SystemTime"), QStringLiteral("Event/System/Provider/@Name"),
                  QStringLiteral("Event/System/Level"), QStringLiteral("Event/System/Keywords"), QStringLiteral("Event/System/Task"),
                  QStringLiteral("Event/System/EventID"), QStringLiteral("Event/System/Security/@UserID"),
                  QStringLiteral("Event/System/Computer"), QStringLiteral("Event/System/Opcode"), QStringLiteral("Event/System/EventRecordID"));
}

}  // namespace
