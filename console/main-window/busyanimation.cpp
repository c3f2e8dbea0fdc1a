/*
 * Draws a spinner of twelve bars that turns one step every 80 ms. Open rewinds and starts the
 * timer, whose ticks advance the frame that paintEvent draws from; Close stops it. Showing and
 * hiding the widget is left to its owner.
 */
#include "console/main-window/busyanimation.h"

#include <QPainter>
#include <QTimer>

BusyAnimation::BusyAnimation(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
  setObjectName(QStringLiteral("aniBusy"));
  setAccessibleName(QStringLiteral("Busy"));
  setFixedSize(53, 59);  // 800 x 885 twips
  timer_->setInterval(80);
  connect(timer_, &QTimer::timeout, this, [this] {
    frame_ = (frame_ + 1) % 12;
    update();
  });
  hide();
}

void BusyAnimation::Open(const QString& clip) {
  clip_ = clip;
  frame_ = 0;
  timer_->start();
  update();
}

void BusyAnimation::Close() {
  timer_->stop();
  clip_.clear();
}

bool BusyAnimation::isPlaying() const { return timer_->isActive(); }

void BusyAnimation::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(width() / 2.0, height() / 2.0);
  for (int i = 0; i < 12; ++i) {
    QColor c = palette().color(QPalette::WindowText);
    // With frame_ at 3, bar 3 gets 1/12 and bar 2 gets 12/12. Adding 12 keeps the remainder from
    // going negative.
    c.setAlphaF(((i + 12 - frame_) % 12 + 1) / 12.0);
    p.save();
    p.translate(centre);
    p.rotate(i * 30.0);
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(-2, -20, 4, 9), 2, 2);
    p.restore();
  }
}
