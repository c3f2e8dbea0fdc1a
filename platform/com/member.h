// A member of an automation interface, named or numbered (DISPID).
#pragma once

#include "platform/export.h"

#include <QString>

namespace platform::com {

struct CORVANA_PLATFORM_EXPORT Member {
  Member(const QString& memberName) : name(memberName) {}
  Member(const char* memberName) : name(QString::fromUtf8(memberName)) {}
  Member(qint32 id) : dispid(id), byDispid(true) {}

  QString name;
  qint32 dispid = 0;
  bool byDispid = false;

  // "Name" or "#12", for messages.
  QString display() const { return byDispid ? QStringLiteral("#%1").arg(dispid) : name; }
};

}  // namespace platform::com
