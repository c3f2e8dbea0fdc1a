/*
 * Answers from a table of earlier results first and asks for the account only when the SID text is
 * not in it.
 */
#include "logreaders/accountnames/accountnames.h"

#include "platform/security/lookup.h"

#include <optional>

namespace logreaders {

QString AccountNames::of(const QString& sidText, const QString& computer) {
  // The key is the SID text alone, so an answer got through one computer is given for another
  // until clear().
  if (const auto known = known_.constFind(sidText); known != known_.cend()) return *known;
  namespace sec = platform::security;
  QString account = sidText;
  const std::optional<sec::Sid> parsed = sec::Sid::parse(sidText);
  sec::AccountLookup found;
  if (parsed && (sec::LookupAccountSid(QString(), *parsed, found) == platform::ERROR_SUCCESS ||
                 sec::LookupAccountSid(computer, *parsed, found) == platform::ERROR_SUCCESS))
    account = found.domain.isEmpty() ? found.name : found.domain + QLatin1Char('\\') + found.name;
  if (known_.size() < capacity_ && sidText.size() < 100 && account.size() < 255) known_.insert(sidText, account);
  return account;
}

}  // namespace logreaders
