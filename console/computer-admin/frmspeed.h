// The network speed window: a bandwidth class from the speed Windows reports
// for a connection to the computer's IPC$ share, and the round trip and hops
// to it from the outside ping probe. It measures once, in InitForm.
#pragma once

#include "console/main-window/computerwindows.h"

#include <QDialog>

class QLabel;
class QPushButton;

class frmSpeed : public QDialog {
  Q_OBJECT

public:
  explicit frmSpeed(const ComputerWindowRequest& request, QWidget* parent = nullptr);

  // Measures and answers true; false when the computer's name cannot be had.
  bool InitForm(frmSpeed* frmSpd);
  void MeasureSpeed();

  // The caption of lblBandwidth for a speed figure (units of 100 bit/s).
  static QString bandwidthCaption(qint64 speed);

  QLabel* lblBandwidth = nullptr;
  QLabel* lblRTT = nullptr;
  QLabel* lblNumHops = nullptr;
  QPushButton* cmdClose = nullptr;

private:
  ComputerWindowRequest request_;
  QString computer_;
  frmSpeed* self_ = nullptr;
};
