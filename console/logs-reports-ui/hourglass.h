// The hourglass pointer over the whole application for as long as the object
// lives, however the work it frames ends; pending window messages run once
// so that it shows.
#pragma once

#include <QApplication>

class Hourglass {
public:
  Hourglass() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
  }
  ~Hourglass() { QApplication::restoreOverrideCursor(); }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
};
