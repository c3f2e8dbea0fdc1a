/*
 * Builds picture buttons and captioned frames from the form builder's plain controls, so that the
 * pages get them finished in one call.
 */
#include "console/accounts/pagewidgets.h"

#include "console/core/formbuilder.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace pagewidgets {

QPushButton* pictureButton(QWidget* parent, const QString& name, const QString& tip, QStyle::StandardPixmap picture) {
  QPushButton* b = form::button(parent, name, QString());
  b->setIcon(parent->style()->standardIcon(picture));
  b->setToolTip(tip);
  b->setAccessibleName(tip);
  return b;
}

QGroupBox* framed(QWidget* parent, const QString& name, const QString& caption, QWidget* content) {
  QGroupBox* frame = form::frame(parent, name, caption);
  auto* layout = new QVBoxLayout(frame);
  // The frame becomes the content's parent and so deletes it with itself, whatever parent it was
  // created with.
  content->setParent(frame);
  layout->addWidget(content);
  return frame;
}

}  // namespace pagewidgets
