/*
 * Works out where each text and logo of the printed list goes, without drawing anything. compose
 * moves a Pen down the page, and the pen records every non-empty line with its page number. Pages
 * only go forward, so texts and logos come out in page order.
 */
#include "console/main-window/printlayout.h"

#include "platform/runtime/rounding.h"

#include <algorithm>

namespace printlayout {

namespace {

// The printer's current position and the texts printed so far.
class Pen {
public:
  Pen(const Metrics& m, Layout& out) : m_(m), out_(out) {}
  QPointF at;
  int page = 0;

  // Prints the text's lines, each at the current position, moving to the
  // start of the next line after each.
  void print(const QString& text) {
    const QStringList lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
      if (!line.isEmpty()) out_.texts.push_back({page, at, line});
      at = {0, at.y() + m_.lineHeight};
    }
  }
  void logo() { out_.logos.emplace_back(page, QPointF(m_.pageWidth - kLogoFromRight, m_.pageHeight - kLogoFromBottom)); }
  void newPage() {
    ++page;
    at = {0, 0};
  }

private:
  const Metrics& m_;
  Layout& out_;
};

}  // namespace

Layout compose(const Metrics& metrics, const Request& request) {
  Layout out;
  if (request.names.isEmpty()) return out;
  const int columns = std::max(1, request.numColumns);
  out.columnWidth =
      platform::runtime::roundHalfEven(metrics.textWidth(QStringLiteral("\t")) + metrics.textWidth(request.largestText));
  Pen pen(metrics, out);
  pen.at = {kMargin, kMargin};
  pen.print(request.header);
  // Splits into three empty strings: the pen drops three lines, nothing is stored, and x returns
  // to 0, hence the setX after it.
  pen.print(QStringLiteral("\n\n"));
  pen.at.setX(kMargin);
  pen.print(request.domainLine);
  pen.print(QStringLiteral("\n\n"));

  double y = pen.at.y();
  int c = 1;
  for (const QString& name : request.names) {
    // y changes only when a row is full, so a page break cannot split a row. On a page 15000 high,
    // rows stop at 13200.
    if (y >= metrics.pageHeight - kBreakFromBottom) {
      pen.logo();
      pen.newPage();
      y = kMargin;
    }
    // With a columnWidth of 2000, the third column starts at 5000.
    pen.at = {out.columnWidth * (c - 1) + kMargin, y};
    pen.print(name);
    if (c == columns) {
      y = pen.at.y();
      c = 1;
    } else {
      ++c;
    }
  }
  pen.at.setX(kMargin);
  pen.print(QString());
  pen.print(QStringLiteral("\n\n"));
  pen.at.setX(kMargin);
  pen.print(request.total);
  pen.logo();
  out.pages = pen.page + 1;
  return out;
}

}  // namespace printlayout
