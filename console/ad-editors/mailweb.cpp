/*
 * Checks what the user typed as an e-mail or web address and hands an accepted one to the shell in
 * encoded form. Refused entries and failed launches end in a warning.
 */
#include "console/ad-editors/mailweb.h"

#include "console/core/formbuilder.h"

#include "platform/shell/shell.h"

#include <QRegularExpression>

namespace adeditors {

bool IsMailAddress(const QString& address) {
  // The local part and the domain are dot-separated runs, so "a..b@c" fails; a domain label may
  // not begin or end with a hyphen.
  static const QRegularExpression plain(
      QStringLiteral("^[A-Za-z0-9!$'*+\\-=^_`{|}~]+(\\.[A-Za-z0-9!$'*+\\-=^_`{|}~]+)*"
                     "@[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
  return address.size() <= 254 && plain.match(address).hasMatch();
}

QUrl WebAddress(const QString& entry) {
  for (const QChar c : entry)
    if (c.category() == QChar::Other_Control || c.isSpace()) return {};
  const bool hasScheme = entry.contains(QLatin1String("://")) || entry.contains(QLatin1Char(':'));
  QUrl url(hasScheme ? entry : QStringLiteral("http://") + entry, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return {};
  return url;
}

void SendMail(const QString& address) {
  if (address.isEmpty()) return;
  if (!IsMailAddress(address)) {
    form::warn(address + QStringLiteral(" is not an e-mail address that mail can be sent to."));
    return;
  }
  // Building the URL from scheme and path leaves the encoding to QUrl.
  QUrl mail;
  mail.setScheme(QStringLiteral("mailto"));
  mail.setPath(address);
  if (!platform::shell::ShellExecute(mail.toString(QUrl::FullyEncoded)))
    form::warn(QStringLiteral("No default mail client was found to email ") + address);
}

void VisitWebPage(const QString& entry) {
  const QUrl url = WebAddress(entry);
  if (url.isEmpty()) {
    form::warn(entry + QStringLiteral(" is not a web address (http or https) and was not opened."));
    return;
  }
  if (!platform::shell::ShellExecute(url.toString(QUrl::FullyEncoded)))
    form::warn(QStringLiteral("No default browser was found to connect to ") + entry);
}

}  // namespace adeditors
