// Private to the channel family: the XPath filter subset of event queries.
#pragma once

#include "platform/private.h"

#include <QString>

#include <memory>
#include <optional>

namespace platform::wevt {

struct CORVANA_PLATFORM_INTERNAL_EXPORT EventFacts {
  QString provider;
  quint64 eventId = 0, recordId = 0, level = 0, task = 0, opcode = 0;
};

class CORVANA_PLATFORM_INTERNAL_EXPORT Filter {
public:
  virtual ~Filter() = default;
  virtual bool matches(const EventFacts& e) const = 0;
};

// The filter of a query text; nullptr for "*" and "" (every event). Nothing when the text is not one we read.
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<std::shared_ptr<const Filter>> parseQuery(const QString& query);

}  // namespace platform::wevt
