/*
 * Builds two small widgets in code: a dialog with the control's icon, name and version, and a
 * property page holding one notice. The control's AboutBox method creates the dialog afresh for
 * each call and keeps nothing between calls. Child widgets get object names, so other code can
 * find them by name.
 */
#include "netcontrol/aboutbox.h"

#include "netcontrol/lanbridge.h"
#include "platform/ui/ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The control's icon, drawn by the style (the control has no picture of its own).
QPixmap controlIcon(const QWidget& w) { return w.style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32); }

}  // namespace

namespace lanbridge {

LanbridgeAboutBox::LanbridgeAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("LanbridgeAboutBox"));
  setWindowTitle(QStringLiteral("About Lanbridge Control"));
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("imgIcon"));
  icon->setPixmap(controlIcon(*this));
  auto* text = new QLabel(QStringLiteral("Lanbridge Control, Version 1.0"), this);
  text->setObjectName(QStringLiteral("lblVersion"));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("cmdOK"));
  // Enter presses the default button, so the keyboard closes the box too.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  // Stretch 1 gives the text the spare width.
  row->addWidget(text, 1);
  row->addWidget(ok, 0, Qt::AlignTop);
  setLayout(row);
}

}  // namespace lanbridge

CLanbridgePropPage::CLanbridgePropPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CLanbridgePropPage"));
  setWindowTitle(QStringLiteral("General"));
  auto* text = new QLabel(QStringLiteral("Lanbridge Control\n\nThe control has no properties to set."), this);
  text->setObjectName(QStringLiteral("lblNotice"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  // The stretch takes the spare height and keeps the notice at the top.
  layout->addStretch();
}

void CLanbridgeCtrl::AboutBox() {
  // Tested before the box is built, since a QWidget needs a QApplication.
  if (!platform::ui::canShowWindows()) return;   // a host without windows
  lanbridge::LanbridgeAboutBox box;
  platform::ui::exec(box);
}
