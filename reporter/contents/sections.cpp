/*
 * Builds a computer section as one text: the section's body fills a Block laid over it, usually
 * starting with the green, bold title written here, and the finished text goes back to the caller.
 */
#include "reporter/contents/computersections.h"

#include "reporter/html-writer/cvr_html.h"

#include "platform/com/error.h"

#include <exception>

namespace reporter::contents {

void sectionHeading(Block& b, const char* title, const QString& htmlClose, const QString& textLine) {
  b.html(QStringLiteral("<TR><TD colspan=1><span ") + CVR_HTML::StyleAttribute(QStringLiteral("green"), QStringLiteral("Arial"), 12, QStringLiteral("bold"), 0) +
         QStringLiteral(">") + QLatin1String(title) + htmlClose);
  b.plain(textLine + kCrLf);
}

QString runSection(const SectionContext& c, const std::function<void(Block&)>& body) {
  QString out;
  Block b(out, c.html);
  try {
    // Both handlers are empty, so a failing body loses just what it had not yet written; the
    // caller gets the rest and no sign of the failure.
    body(b);
  } catch (const platform::com::Error&) {
  } catch (const std::exception&) {
  }
  return out;
}

}  // namespace reporter::contents
