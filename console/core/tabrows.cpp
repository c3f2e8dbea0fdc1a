/*
 * Draws the tabs of a QTabWidget in several rows and turns clicks, mnemonics and arrow keys into
 * setCurrentIndex calls on it. The tab widget holds the only current index: TabRows reads it when
 * painting and repaints on currentChanged, so a change made elsewhere shows too. Painting and
 * hit-testing both use tabRect, which keeps them in agreement. tabsInRows stacks the rows over the
 * tab widget in a new holder.
 */
#include "console/core/tabrows.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

// perRow_ is a divisor throughout, so it is held to at least 1. Mnemonic shortcuts are made here
// for the tabs present now, so tabs should be added and captioned first.
TabRows::TabRows(QTabWidget& tabs, int perRow, QWidget* parent) : QWidget(parent), tabs_(tabs), perRow_(qMax(1, perRow)) {
  setObjectName(tabs.objectName() + QStringLiteral("Rows"));
  setAccessibleName(QStringLiteral("Tabs"));
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  tabs.tabBar()->hide();
  for (int i = 0; i < tabs.count(); ++i) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(tabs.tabText(i));
    if (mnemonic.isEmpty()) continue;
    // The hidden tab bar no longer answers its mnemonics, so each becomes a shortcut of this
    // widget.
    auto* shortcut = new QShortcut(mnemonic, this);
    connect(shortcut, &QShortcut::activated, this, [this, i] { tabs_.setCurrentIndex(i); });
  }
  connect(&tabs, &QTabWidget::currentChanged, this, [this](int index) {
    setAccessibleDescription(QString(tabs_.tabText(index)).remove(QLatin1Char('&')));
    update();
  });
}

// Rounds up: 7 tabs in rows of 3 give (7 + 2) / 3 = 3 rows.
int TabRows::rowCount() const { return (tabs_.count() + perRow_ - 1) / perRow_; }

int TabRows::tabHeight() const { return fontMetrics().height() + 12; }

int TabRows::tabWidthHint() const {
  int widest = 0;
  for (int i = 0; i < tabs_.count(); ++i)
    widest = qMax(widest, fontMetrics().horizontalAdvance(QString(tabs_.tabText(i)).remove(QLatin1Char('&'))));
  return widest + 24;
}

QSize TabRows::sizeHint() const { return {tabWidthHint() * perRow_, tabHeight() * rowCount()}; }

int TabRows::shownPlace(int row) const {
  const int rows = rowCount();
  const int chosen = qMax(0, tabs_.currentIndex()) / perRow_;
  // Turns the rows in a cycle until the chosen one is last. With 3 rows and row 0 chosen, row 0
  // goes to (0 - 0 - 1 + 6) % 3 = 2, row 1 to 0 and row 2 to 1. The added 2 * rows keeps the
  // remainder from being negative; tabRect's index check rules out a division by 0 rows.
  return (row - chosen - 1 + 2 * rows) % rows;
}

QRect TabRows::tabRect(int index) const {
  if (index < 0 || index >= tabs_.count()) return {};
  const int column = index % perRow_;
  // Both edges are worked out from the full width, so neighbours meet without gaps: a width of 100
  // in 3 columns has its edges at 0, 33, 66 and 100.
  const int left = width() * column / perRow_;
  const int right = width() * (column + 1) / perRow_;
  return {left, shownPlace(index / perRow_) * tabHeight(), right - left, tabHeight()};
}

int TabRows::tabAt(const QPoint& point) const {
  for (int i = 0; i < tabs_.count(); ++i)
    if (tabRect(i).contains(point)) return i;
  return -1;
}

void TabRows::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  const int current = tabs_.currentIndex();
  for (int i = 0; i < tabs_.count(); ++i) {
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    option.rect = tabRect(i);
    option.text = tabs_.tabText(i);
    const int column = i % perRow_;
    option.position = perRow_ == 1 ? QStyleOptionTab::OnlyOneTab
                      : column == 0 ? QStyleOptionTab::Beginning
                      : column == perRow_ - 1 || i == tabs_.count() - 1 ? QStyleOptionTab::End
                                                                        : QStyleOptionTab::Middle;
    // initFrom copies this widget's own focus into the option, which would mark every tab as
    // focused. Both states are cleared and then set for the current tab alone.
    option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    if (i == current) {
      option.state |= QStyle::State_Selected;
      if (hasFocus()) option.state |= QStyle::State_HasFocus;
    }
    painter.drawControl(QStyle::CE_TabBarTab, option);
  }
}

void TabRows::mousePressEvent(QMouseEvent* event) {
  const int index = tabAt(event->position().toPoint());
  if (index >= 0) tabs_.setCurrentIndex(index);
}

void TabRows::keyPressEvent(QKeyEvent* event) {
  const int count = tabs_.count();
  if (count == 0) return QWidget::keyPressEvent(event);
  const int current = tabs_.currentIndex();
  switch (event->key()) {
    // Adding count - 1 steps back without going negative: from tab 0 of 4, 3 % 4 = 3, the last
    // tab.
    case Qt::Key_Left: tabs_.setCurrentIndex((current + count - 1) % count); return;
    case Qt::Key_Right: tabs_.setCurrentIndex((current + 1) % count); return;
    default: QWidget::keyPressEvent(event);
  }
}

QWidget* tabsInRows(QTabWidget& tabs, int perRow) {
  auto* holder = new QWidget(tabs.parentWidget());
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new TabRows(tabs, perRow, holder));
  // This makes holder the parent of tabs, which is why the old parent was read before. The stretch
  // of 1 gives the spare height to the pages.
  column->addWidget(&tabs, 1);
  return holder;
}
