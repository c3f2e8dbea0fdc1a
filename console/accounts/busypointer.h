// The busy pointer on a dialog for as long as the object lives, however the
// work it frames ends.
#pragma once

#include "console/core/texthelpers.h"

class BusyPointer {
public:
  explicit BusyPointer(QWidget& window) : window_(window) { modMain::SetFormHourglass(window_, true); }
  ~BusyPointer() { modMain::SetFormHourglass(window_, false); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

private:
  QWidget& window_;
};
