// PrintObjects: the names of the listed objects in columns on a printer, in
// twips on the printable area, the logo at the foot of each page.
#include "console/main-window/frmmain.h"

#include "console/directory/domainlookup.h"
#include "console/main-window/printlayout.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/locale.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// A point is a twentieth of a twip-based unit's inch share: 72 points of 20 twips make the 1440 of
// an inch.
constexpr double kTwipsPerInch = 1440, kTwipsPerPoint = 20;
constexpr int kTabStop = 8;  // a tab advances to the next multiple of eight blanks

// The logo: 190 by 50 pixels, the product's name on a tile.
QImage logo() {
  QImage image(190, 50, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(40, 70, 120));
  p.setBrush(QColor(225, 233, 245));
  p.drawRoundedRect(QRectF(1, 1, 188, 48), 6, 6);
  QFont font = p.font();
  font.setPixelSize(26);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRect(0, 0, 190, 50), Qt::AlignCenter, QStringLiteral("Corvana"));
  return image;
}

// Tabs laid out on stops of kTabStop blanks.
QString expandTabs(const QString& text) {
  QString out;
  for (const QChar c : text) {
    if (c != QLatin1Char('\t')) {
      out += c;
      continue;
    }
    // Adds at least one blank, even when the text already ends on a stop: after "ab" a tab adds
    // six blanks, after eight characters it adds eight.
    do out += QLatin1Char(' ');
    while (out.size() % kTabStop);
  }
  return out;
}

}  // namespace

// printerSource_, when set, replaces the installed printers altogether. Otherwise an index outside
// the list gives null, which PrintObjects takes as a reason to stop. The caller owns the printer.
std::unique_ptr<QPrinter> frmMain::installedPrinter(qint32 index) {
  if (printerSource_) return printerSource_(index);
  const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
  if (index < 0 || index >= printers.size()) return nullptr;
  return std::make_unique<QPrinter>(printers.at(index), QPrinter::HighResolution);
}

void frmMain::PrintObjects(qint32 PrinterIndex, const QString& FontName, qint32 FontSize, qint32 NumColumns,
                           const QString& LargestCharString) {
  // Any failure ends the printing without a message.
  const std::unique_ptr<QPrinter> printer = installedPrinter(PrinterIndex);
  // The upper bound also keeps the pixel size below at 20000 or less.
  if (!printer || FontSize <= 0 || FontSize > 1000) return;
  QFont font(FontName);
  // A 10 point font becomes 200 pixels high, and one pixel stands for one twip. The font metrics
  // taken from it are therefore twips as well and go into the layout unconverted.
  font.setPixelSize(int(FontSize * kTwipsPerPoint));  // the painter draws in twips
  if (lstViewNetItems->count() == 0) return;
  // Set before pageRect is read, so that the width and height are those of the upright page.
  printer->setPageOrientation(QPageLayout::Portrait);

  const QFontMetricsF metrics(font);
  const QRectF page = printer->pageRect(QPrinter::Inch);
  printlayout::Metrics m;
  // Measures the text with its tabs expanded, as it is drawn later, so that measured and printed
  // widths agree.
  m.textWidth = [&metrics](const QString& text) {
    return text == QLatin1String("\t") ? metrics.horizontalAdvance(QString(kTabStop, QLatin1Char(' ')))
                                       : metrics.horizontalAdvance(expandTabs(text));
  };
  m.lineHeight = metrics.height();
  m.pageWidth = page.width() * kTwipsPerInch;
  m.pageHeight = page.height() * kTwipsPerInch;

  printlayout::Request request;
  request.header = QStringLiteral("Corvana Report Generated ") + platform::runtime::generalDate(platform::runtime::now());
  request.domainLine = lblDomain->text() + QLatin1Char(' ') + modMain::GetCurrentDomainName() + QStringLiteral("\t\t") +
                       QStringLiteral("Category\\View: ") + lstCompCategories->currentText();
  for (int row = 0; row < lstViewNetItems->count(); ++row) request.names << lstViewNetItems->item(row).text;
  request.numColumns = NumColumns;
  request.largestText = LargestCharString;
  request.total = QStringLiteral("Total: ") + statusPanel(2)->text();
  const printlayout::Layout layout = printlayout::compose(m, request);

  QPainter painter;
  if (!painter.begin(printer.get())) return;
  const QRect device = painter.viewport();
  // Maps the page in twips onto the printer's own pixels, so the layout's positions can be drawn
  // as they are.
  painter.setWindow(0, 0, int(m.pageWidth), int(m.pageHeight));
  painter.setViewport(0, 0, device.width(), device.height());
  painter.setFont(font);
  // At 15 twips a pixel, 190 by 50 pixels become 2850 by 750 twips.
  const QImage picture = logo();
  // The logo keeps its size in pixels of a 96-dpi screen.
  const QSizeF logoSize(picture.width() * kTwipsPerInch / 96, picture.height() * kTwipsPerInch / 96);
  // Both indexes run on across pages instead of restarting, which relies on compose delivering
  // texts and logos in page order.
  size_t nextText = 0, nextLogo = 0;
  for (int p = 0; p < layout.pages; ++p) {
    // The painter's begin has already opened the first page, so only later ones are requested. If
    // that fails, the remaining pages are dropped.
    if (p > 0 && !printer->newPage()) break;
    for (; nextText < layout.texts.size() && layout.texts[nextText].page == p; ++nextText) {
      const printlayout::Placed& t = layout.texts[nextText];
      // drawText takes the baseline while the layout gives the top left, hence the ascent.
      painter.drawText(t.at + QPointF(0, metrics.ascent()), expandTabs(t.text));
    }
    for (; nextLogo < layout.logos.size() && layout.logos[nextLogo].first == p; ++nextLogo)
      painter.drawImage(QRectF(layout.logos[nextLogo].second, logoSize), picture);
  }
  painter.end();
}
