// Private to the channel family: the XPath filter subset of event queries.
#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace platform::wevt {

struct EventFacts {
  QString provider;
  quint64 eventId = 0, recordId = 0, level = 0, task = 0, opcode = 0;
};

class Filter {
public:
  virtual ~Filter() = default;
  virtual bool matches(const EventFacts& e) const = 0;
};

// The filter of a query text; nullptr for "*" and "" (every event). Nothing when the text is not one we read.
std::optional<std::shared_ptr<const Filter>> parseQuery(const QString& query);

}  // namespace platform::wevt
