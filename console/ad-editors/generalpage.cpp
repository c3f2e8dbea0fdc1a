/*
 * Builds the named text boxes of the sheets' General tabs and fills them, deriving each box's
 * accessible name from its visible caption.
 */
#include "console/ad-editors/generalpage.h"

#include "console/core/formbuilder.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace adeditors {

namespace {

// Works on a copy: "&Group name:" becomes "Group name", for screen readers.
QString spoken(const QString& caption) {
  QString s = QString(caption).remove(QLatin1Char('&')).trimmed();
  return s.endsWith(QLatin1Char(':')) ? s.chopped(1) : s;
}

}  // namespace

QLineEdit* FramedText(QWidget* page, const QString& frameName, const QString& name, const QString& caption) {
  QGroupBox* frame = form::frame(page, frameName, caption);
  QLineEdit* box = form::text(frame, name, spoken(caption));
  (new QVBoxLayout(frame))->addWidget(box);
  return box;
}

QLineEdit* LabelledText(QWidget* page, QGridLayout* grid, const QString& name, const QString& caption, const QString& toolTip) {
  QLineEdit* box = form::text(page, name, spoken(caption));
  box->setToolTip(toolTip);
  // An empty QGridLayout already reports one row, so the first box added lands in row 1.
  const int row = grid->rowCount();
  grid->addWidget(form::label(page, caption, box), row, 0);
  grid->addWidget(box, row, 1);
  return box;
}

void LoadText(QLineEdit* box, const QString& value) {
  // QLineEdit cuts text beyond its limit, so the limit must grow before setText.
  if (box->maxLength() < value.size()) box->setMaxLength(int(value.size()));
  box->setText(value);
}

}  // namespace adeditors
