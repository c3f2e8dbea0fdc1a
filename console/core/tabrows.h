// A dialog's tabs in rows, as a tab control designed with several rows shows
// them: every caption whole and no scroll arrows. The tabs of a QTabWidget
// are drawn in rows of a given number above its pages, the row of the chosen
// tab next to the pages; the tab widget keeps its pages, its current index
// and its signals, and its own one-row bar is hidden. A click, a tab's
// mnemonic (Alt and its underlined letter), the arrow keys and Ctrl+Tab
// choose a tab.
#pragma once

#include <QWidget>

class QTabWidget;

class TabRows : public QWidget {
  Q_OBJECT

public:
  TabRows(QTabWidget& tabs, int perRow, QWidget* parent = nullptr);

  int rowCount() const;
  // Where the tab is drawn; the tab at a point (-1: none).
  QRect tabRect(int index) const;
  int tabAt(const QPoint& point) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  int tabHeight() const;
  int tabWidthHint() const;
  // The place from the top of a row: the chosen tab's row is the last.
  int shownPlace(int row) const;

  QTabWidget& tabs_;
  int perRow_;
};

// The tabs of tabs in rows of perRow: a widget holding the rows above the
// tab widget, to be laid out in the tab widget's place.
QWidget* tabsInRows(QTabWidget& tabs, int perRow);
