// The busy animation shown over the object list while a listing runs: a
// small spinner that plays while a clip is open.
#pragma once

#include <QWidget>

class QTimer;

class BusyAnimation : public QWidget {
  Q_OBJECT

public:
  explicit BusyAnimation(QWidget* parent = nullptr);
  // Opens the clip and plays it; Close stops it.
  void Open(const QString& clip);
  void Close();
  bool isPlaying() const;
  QString clip() const { return clip_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QTimer* timer_;
  QString clip_;
  int frame_ = 0;
};
