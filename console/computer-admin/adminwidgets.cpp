/*
 * Builds widgets shared by the administration windows and sets up and places their dialogs.
 * Created widgets belong to the parent passed in. A dialog needs its final size before centreOn,
 * which works from its current rectangle.
 */
#include "console/computer-admin/adminwidgets.h"

#include "console/core/formbuilder.h"
#include "console/main-window/objectwindows.h"

#include "console/main-window/imagelists.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QIcon>
#include <QLineEdit>
#include <QPalette>
#include <QToolButton>

namespace adminwidgets {

QToolButton* reportButton(QWidget* parent, qint32 code) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QStringLiteral("cmdPrint"));
  const QString tip = QStringLiteral("Report on/Export This Object");
  button->setToolTip(tip);
  button->setAccessibleName(tip);
  button->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
  button->setText(QStringLiteral("Report"));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setFocusPolicy(Qt::StrongFocus);
  // The code is captured by value, so the handler does not depend on the caller's variables; the
  // connection ends with the button.
  QObject::connect(button, &QToolButton::clicked, button, [code] { objectwindows::openReporterPreset(QString(), code); });
  return button;
}

QWidget* pictureLegend(QWidget* parent, const QString& success, const QString& failure) {
  auto* legend = new QWidget(parent);
  auto* grid = new QGridLayout(legend);
  grid->setContentsMargins(0, 0, 0, 0);
  int row = 0;
  for (const auto& [picture, text] : {std::pair{16, success}, std::pair{17, failure}}) {
    auto* image = new QLabel(legend);
    image->setPixmap(ilComboList().icon(picture).pixmap(16, 16));
    grid->addWidget(image, row, 0);
    // The row advances only after the text is placed, which keeps picture and text side by side.
    grid->addWidget(new QLabel(text, legend), row++, 1);
  }
  return legend;
}

QLineEdit* lockedText(QWidget* parent, const QString& name, const QString& accessibleName) {
  QLineEdit* box = form::text(parent, name, accessibleName);
  box->setReadOnly(true);
  QPalette p = box->palette();
  // Read-only alone leaves the usual white field, so the button colour marks it as locked.
  p.setColor(QPalette::Base, p.color(QPalette::Button));
  box->setPalette(p);
  return box;
}

void centreOn(QWidget& window, const QWidget* owner) {
  if (!owner) return;
  // An owner centred at (500, 400) and a 200 by 100 window, whose centre is (99, 49), give (401,
  // 351).
  window.move(owner->geometry().center() - window.rect().center());
}

void setUpWindow(QDialog& window, const QString& name) {
  window.setObjectName(name);
  // Closing deletes the dialog, so it must be created with new, and plain pointers to it dangle
  // afterwards.
  window.setAttribute(Qt::WA_DeleteOnClose);
  // Replaces all flags and hides a visible window, so this belongs before show().
  window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  window.setModal(false);
}

}  // namespace adminwidgets
