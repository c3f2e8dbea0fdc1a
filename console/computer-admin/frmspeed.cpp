/*
 * Shows how fast and how far away a computer is: a bandwidth class, the round trip time and the
 * number of hops. InitForm takes the name from the request and runs MeasureSpeed, which blocks
 * until the figures are in. The bandwidth comes from the network connection and the other two from
 * a ping probe, so one can be shown without the other.
 */
#include "console/computer-admin/frmspeed.h"

#include "console/computer-admin/adminnetx.h"
#include "console/computer-admin/adminwidgets.h"

#include "platform/com/error.h"
#include "platform/outside/pingprobe.h"
#include "console/core/formbuilder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace com = platform::com;

namespace {

QLabel* namedLabel(QWidget* parent, const char* name, const QString& caption) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setAccessibleName(caption);
  l->setWordWrap(true);
  l->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  // Has to follow setTextInteractionFlags, which sets a focus policy of its own; StrongFocus lets
  // the Tab key reach the label too.
  l->setFocusPolicy(Qt::StrongFocus);
  return l;
}

// Keeps the accessible name equal to the text, so a screen reader does not go on reading the first
// caption.
void setCaption(QLabel* label, const QString& text) {
  label->setText(text);
  label->setAccessibleName(text);
}

}  // namespace

frmSpeed::frmSpeed(const ComputerWindowRequest& request, QWidget* parent) : QDialog(parent), request_(request) {
  adminwidgets::setUpWindow(*this, QStringLiteral("frmSpeed"));
  auto* column = new QVBoxLayout(this);
  lblBandwidth = namedLabel(this, "lblBandwidth", QStringLiteral("Bandwidth Estimate:"));
  // Room for two lines, as the longer captions can wrap.
  lblBandwidth->setMinimumHeight(2 * lblBandwidth->fontMetrics().height());
  lblRTT = namedLabel(this, "lblRTT", QStringLiteral("Round Trip Time"));
  lblNumHops = namedLabel(this, "lblNumHops", QStringLiteral("Number of Hops to"));
  cmdClose = form::button(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
  cmdClose->setDefault(true);
  column->addWidget(lblBandwidth);
  column->addWidget(lblRTT);
  column->addWidget(lblNumHops);
  column->addWidget(cmdClose, 0, Qt::AlignRight);
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

// Returns false for a request without a computer name, before anything is measured.
bool frmSpeed::InitForm(frmSpeed* frmSpd) {
  self_ = frmSpd;
  computer_ = request_.computerName();
  if (computer_.isEmpty()) return false;
  adminwidgets::centreOn(*this, request_.owner);
  MeasureSpeed();
  return true;
}

QString frmSpeed::bandwidthCaption(qint64 speed) {
  // Kilobits of 1024 bits per second, in a width no speed figure overflows.
  const double estimate = double(speed) * 100.0 / 1024.0;
  if (estimate > 0 && estimate < 56) return QStringLiteral("Bandwidth:  Poor (Analog Modem)");
  if (estimate > 56 && estimate < 256) return QStringLiteral("Bandwidth:  Fair (ISDN)");
  if (estimate > 256 && estimate < 1024576) return QStringLiteral("Bandwidth:  Excellent (10/100/1000 Mbit Ethernet)");
  return QStringLiteral("Bandwidth:  Unknown");
}

void frmSpeed::MeasureSpeed() {
  setWindowTitle(QStringLiteral("Network Speed from \\\\") + computer_);
  qint32 speed = 0, delay = 0, flags = 0;
  // A failed call may leave a figure behind, so speed is set back to 0, which shows as "Unknown".
  if (!adminnetx::GetNetworkSpeed(QStringLiteral("\\\\") + computer_ + QStringLiteral("\\ipc$"), speed, delay, flags)) speed = 0;
  setCaption(lblBandwidth, bandwidthCaption(speed));
  // Emptied before the probe starts, because each early return below leaves them as they are.
  setCaption(lblRTT, QString());
  setCaption(lblNumHops, QString());
  try {
    const com::Object probe = platform::outside::CreatePingProbe();
    // The probe writes its results into the argument list: the address into the second place here,
    // time and hops into the second and third of trace. A result of 1 means success.
    QVariantList address{computer_, QString()};
    if (probe.call("GetHostAddress", address).toInt() != 1) return;
    QVariantList trace{address.at(1).toString(), qint32(0), qint32(0)};
    if (probe.call("TraceHost", trace).toInt() != 1) return;
    const QString where = address.at(1).toString();
    setCaption(lblRTT, QStringLiteral("Round Trip Time to ") + where + QStringLiteral(":  ") + QString::number(trace.at(1).toInt()) +
                           QStringLiteral(" ms"));
    setCaption(lblNumHops, QStringLiteral("Number of Hops to ") + where + QStringLiteral(":  ") + QString::number(trace.at(2).toInt()));
  } catch (const com::Error&) {
    // A missing or failing probe leaves the two lower labels empty.
  }
}
