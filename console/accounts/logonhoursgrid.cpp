/*
 * Draws a week as seven rows of 24 hour cells and lets the mouse, the keyboard, screen readers and
 * the day, hour and "All" buttons flip them. state_ holds the answer for each hour; toggles,
 * button clicks and loaded maps change it through setState, which also redraws the cell if it is
 * built. The constructor makes element 0 of each kind and LoadLogonHours the rest, after which
 * ReadLogonHours fills the cells or disables them. SaveLogonHours packs state_ into bits again.
 */
#include "console/accounts/logonhoursgrid.h"

#include "console/accounts/accountnetx.h"

#include "console/core/formbuilder.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace {

// Indexed by i / 24, so Sunday has to stay first: cell 61 gives 61 / 24 = 2 and 61 % 24 = 13,
// named "Tue 13:00".
const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// The pictures of a permitted and a forbidden hour: a green or red square
// with a black letter.
QIcon cellPicture(char state) {
  QPixmap pixmap(16, 16);
  pixmap.fill(state == 'Y' ? QColor(0, 160, 0) : QColor(200, 0, 0));
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  painter.drawRect(0, 0, 15, 15);
  painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar::fromLatin1(state)));
  return QIcon(pixmap);
}

// A cell: any mouse button toggles it as it goes down; Space toggles it
// from the keyboard, and a screen reader's press or toggle action too. It is
// checked while logon is permitted in its hour.
class HourCell : public QToolButton {
public:
  HourCell(QWidget* parent, std::function<void()> toggle) : QToolButton(parent), toggle_(std::move(toggle)) {
    setFocusPolicy(Qt::StrongFocus);
    setIconSize(QSize(16, 16));
    setCheckable(true);
  }
  void toggleState() { toggle_(); }

protected:
  void mousePressEvent(QMouseEvent* event) override {
    // The base class is left out here and on release: a checkable button would also flip its own
    // check mark, which showState sets from the grid's state. A quick second press toggles too,
    // since Qt's default double-click handler calls this one.
    toggle_();
    event->accept();
  }
  void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
  void keyPressEvent(QKeyEvent* event) override {
    // Space stops here, so the base button does not begin a click of its own.
    if (event->key() == Qt::Key_Space) toggle_();
    else QToolButton::keyPressEvent(event);
  }

private:
  std::function<void()> toggle_;
};

// What a screen reader finds in a cell: a check box it can press or toggle.
class HourCellAccessible : public QAccessibleWidget {
public:
  explicit HourCellAccessible(HourCell* cell) : QAccessibleWidget(cell, QAccessible::CheckBox) {}
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = cell()->isChecked();
    return s;
  }
  QStringList actionNames() const override {
    if (!cell()->isEnabled()) return QAccessibleWidget::actionNames();
    return QStringList{pressAction(), toggleAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    // Qt keeps mouse and key input from a disabled widget, but an accessibility action arrives as
    // a plain call, so the enabled test has to be made here.
    if (cell()->isEnabled() && (action == pressAction() || action == toggleAction())) cell()->toggleState();
    else QAccessibleWidget::doAction(action);
  }

private:
  HourCell* cell() const { return static_cast<HourCell*>(widget()); }
};

QAccessibleInterface* hourCellAccessible(const QString&, QObject* object) {
  // HourCell has no Q_OBJECT, so the class name handed in cannot tell it from a plain QToolButton;
  // the cast can. Null for other objects lets Qt go on to its other factories.
  auto* cell = dynamic_cast<HourCell*>(object);
  return cell ? new HourCellAccessible(cell) : nullptr;
}

QString hourText(int hour) { return QStringLiteral("%1:00").arg(hour); }

// A cell's picture, and its state as a screen reader gives it.
void showState(QToolButton& cell, char state) {
  cell.setIcon(cellPicture(state));
  cell.setChecked(state == 'Y');
  cell.setAccessibleDescription(state == 'Y' ? QStringLiteral("Logon permitted") : QStringLiteral("Logon denied"));
}

}  // namespace

LogonHoursGrid::LogonHoursGrid(QWidget* parent) : QGroupBox(QStringLiteral("Logo&n Hours:"), parent) {
  static const bool accessible = [] {
    QAccessible::installFactory(hourCellAccessible);
    return true;
  }();
  Q_UNUSED(accessible);
  setObjectName(QStringLiteral("fraLogonHours"));
  setAccessibleName(QStringLiteral("Logon Hours"));
  // Has to come before makeCell, which draws the new cell from state_.
  state_.fill('Y');
  // Sunday's mark stays empty, so its first click permits the day, while the first click on
  // another day forbids it.
  for (int d = 1; d < 7; ++d) dayMark_[size_t(d)] = QStringLiteral("Y");
  auto* grid = new QGridLayout(this);
  grid->setSpacing(1);
  auto* first = form::label(this, QStringLiteral("12"));
  first->setObjectName(QStringLiteral("lblHours(0)"));
  grid->addWidget(first, 0, 1);
  cmdAllHours_ = form::button(this, QStringLiteral("cmdAllHours"), QStringLiteral("All"));
  grid->addWidget(cmdAllHours_, 1, 0);
  connect(cmdAllHours_, &QPushButton::clicked, this, &LogonHoursGrid::cmdAllHours_Click);
  hourButtons_[0] = form::button(this, form::arrayName(QStringLiteral("cmdHour"), 0), QString());
  hourButtons_[0]->setAccessibleName(hourText(0));
  hourButtons_[0]->setFixedSize(16, 16);
  grid->addWidget(hourButtons_[0], 1, 1);
  connect(hourButtons_[0], &QPushButton::clicked, this, [this] { cmdHour_Click(0); });
  dayButtons_[0] = form::button(this, form::arrayName(QStringLiteral("cmdDay"), 0), QString::fromLatin1(kDays[0]));
  grid->addWidget(dayButtons_[0], 2, 0);
  connect(dayButtons_[0], &QPushButton::clicked, this, [this] { cmdDay_Click(0); });
  cells_[0] = makeCell(0);
  grid->addWidget(cells_[0], 2, 1);
  unreadLabel_ = form::label(this, QStringLiteral("The logon hours of this account could not be read; they are left as they are."));
  unreadLabel_->setObjectName(QStringLiteral("lblHoursUnread"));
  unreadLabel_->hide();
  grid->addWidget(unreadLabel_, 9, 0, 1, 25);
}

QToolButton* LogonHoursGrid::makeCell(int index) {
  auto* cell = new HourCell(this, [this, index] { imgHours_MouseDown(index); });
  cell->setObjectName(form::arrayName(QStringLiteral("imgHours"), index));
  cell->setAccessibleName(QString::fromLatin1(kDays[index / 24]) + QLatin1Char(' ') + hourText(index % 24));
  showState(*cell, state_[size_t(index)]);
  cell->setProperty("Tag", State(index));
  return cell;
}

void LogonHoursGrid::LoadLogonHours() {
  setEnabled(true);
  show();
  auto* grid = static_cast<QGridLayout*>(layout());
  // Hours 3 to 21 take labels 2 to 8, and the closing 12 takes 9.
  int label = 2;
  for (int h = 1; h < 24; ++h) {
    auto* b = form::button(this, form::arrayName(QStringLiteral("cmdHour"), h), QString());
    b->setAccessibleName(hourText(h));
    b->setFixedSize(16, 16);
    grid->addWidget(b, 1, h + 1);
    connect(b, &QPushButton::clicked, this, [this, h] { cmdHour_Click(h); });
    hourButtons_[size_t(h)] = b;
    if (h % 3 == 0) {
      auto* l = form::label(this, h % 12 == 0 ? QStringLiteral("12") : QString::number(h % 12));
      l->setObjectName(form::arrayName(QStringLiteral("lblHours"), label++));
      grid->addWidget(l, 0, h + 1);
    }
  }
  auto* last = form::label(this, QStringLiteral("12"));
  last->setObjectName(form::arrayName(QStringLiteral("lblHours"), label));
  grid->addWidget(last, 0, 25);
  for (int d = 0; d < 7; ++d) {
    if (d > 0) {
      auto* b = form::button(this, form::arrayName(QStringLiteral("cmdDay"), d), QString::fromLatin1(kDays[d]));
      grid->addWidget(b, d + 2, 0);
      connect(b, &QPushButton::clicked, this, [this, d] { cmdDay_Click(d); });
      dayButtons_[size_t(d)] = b;
    }
    for (int h = 0; h < 24; ++h) {
      // Tuesday 13:00 is 2 * 24 + 13 = 61 and goes to row 4, column 14: rows 0 and 1 and column 0
      // hold the labels and buttons.
      const int i = d * 24 + h;
      if (i == 0) continue;
      cells_[size_t(i)] = makeCell(i);
      grid->addWidget(cells_[size_t(i)], d + 2, h + 1);
    }
  }
  built_ = true;
}

void LogonHoursGrid::HideLogonHoursGrid() {
  setEnabled(false);
  hide();
  built_ = false;
}

bool LogonHoursGrid::ReadLogonHours(const QString& server, const QString& userName) {
  QByteArray map;
  const bool read = accountnetx::GetLogonHours(server, userName, map) && map.size() == kBytes;
  unreadable_ = !read;
  unreadLabel_->setVisible(unreadable_);
  // Elements not built yet are null and are skipped, so LoadLogonHours has to run first for the
  // whole grid to be switched.
  for (QToolButton* cell : cells_)
    if (cell) cell->setEnabled(read);
  cmdAllHours_->setEnabled(read);
  for (QPushButton* b : hourButtons_)
    if (b) b->setEnabled(read);
  for (QPushButton* b : dayButtons_)
    if (b) b->setEnabled(read);
  if (read) SetBits(map);
  return read;
}

bool LogonHoursGrid::SaveLogonHours(const QString& server, const QString& userName) const {
  if (!built_ || unreadable_) return true;
  return accountnetx::SetLogonHours(server, userName, Bits());
}

QByteArray LogonHoursGrid::Bits() const {
  QByteArray map(kBytes, '\0');
  // Cell 61 sets bit 61 % 8 = 5 of byte 61 / 8 = 7, which adds 0x20 to that byte.
  for (int i = 0; i < kCells; ++i)
    if (state_[size_t(i)] == 'Y') map[i / 8] = char(quint8(map[i / 8]) | (1u << (i % 8)));
  return map;
}

void LogonHoursGrid::SetBits(const QByteArray& map) {
  // A map shorter than 21 bytes changes only the cells it covers: two bytes set cells 0 to 15 and
  // leave the others as they were.
  for (int i = 0; i < kCells && i / 8 < map.size(); ++i) setState(i, (quint8(map[i / 8]) >> (i % 8)) & 1 ? 'Y' : 'N');
}

void LogonHoursGrid::setState(int cell, char state) {
  state_[size_t(cell)] = state;
  // A cell that is not built yet has only its state changed; makeCell shows it later.
  if (QToolButton* c = cells_[size_t(cell)]) {
    showState(*c, state);
    c->setProperty("Tag", State(cell));
  }
}

void LogonHoursGrid::imgHours_MouseDown(int Index) { setState(Index, state_[size_t(Index)] == 'Y' ? 'N' : 'Y'); }

void LogonHoursGrid::cmdAllHours_Click() {
  // The mark alternates by itself, whatever the cells show: it starts as Y, so the first click
  // forbids the whole week, even after a map was loaded or single cells were toggled.
  allMark_ = allMark_ != QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N");
  for (int i = 0; i < kCells; ++i) setState(i, allMark_.at(0).toLatin1());
}

void LogonHoursGrid::cmdDay_Click(int Index) {
  QString& mark = dayMark_[size_t(Index)];
  mark = mark != QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N");
  for (int h = 0; h < 24; ++h) setState(Index * 24 + h, mark.at(0).toLatin1());
}

void LogonHoursGrid::cmdHour_Click(int Index) {
  // An Index below 24 is also that hour's cell on Sunday, so Sunday decides for the week: if cell
  // 8 is N, cells 8, 32, 56 and so on up to 152 all become Y.
  const char to = state_[size_t(Index)] != 'Y' ? 'Y' : 'N';
  for (int d = 0; d < 7; ++d) setState(d * 24 + Index, to);
}
