// Where the printed object list puts each text: a header line with the date,
// the domain and category line, the names in rows of a given number of
// columns, and the total, in twips on pages of a given size, with the logo
// at the foot of every page. A text is printed as on a line printer: at the
// current position, after which the position moves to the start of the next
// line (a line break inside a text moves one line more).
#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace printlayout {

struct Metrics {
  std::function<double(const QString&)> textWidth;  // twips
  double lineHeight = 0;                             // twips
  double pageWidth = 0, pageHeight = 0;              // the printable area, twips
};

struct Request {
  QString header;        // "Corvana Report Generated " + the date
  QString domainLine;    // the domain label, the domain, two tabs and the category
  QStringList names;
  int numColumns = 1;
  QString largestText;   // as wide as the widest name
  QString total;         // "Total: " + the count text
};

struct Placed {
  int page = 0;          // from 0
  QPointF at;            // top left of the text
  QString text;          // one line, tabs left in
};

struct Layout {
  std::vector<Placed> texts;
  std::vector<std::pair<int, QPointF>> logos;  // page and top left
  int pages = 0;
  double columnWidth = 0;
};

inline constexpr double kMargin = 1000;
inline constexpr double kLogoFromRight = 3700, kLogoFromBottom = 1500, kBreakFromBottom = 1800;

// Nothing (no page) for an empty list of names.
Layout compose(const Metrics& metrics, const Request& request);

}  // namespace printlayout
