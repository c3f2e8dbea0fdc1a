// Every control a user can reach in the computer administration windows says
// what it is to a screen reader.
#include "admintest.h"

#include "console/computer-admin/frmcomputerprops2.h"
#include "console/computer-admin/frmdeletionwarning.h"
#include "console/computer-admin/frmdevices.h"
#include "console/computer-admin/frmmessenger.h"
#include "console/computer-admin/frmprinters.h"
#include "console/computer-admin/frmreboot.h"
#include "console/computer-admin/frmschedule.h"
#include "console/computer-admin/frmservices.h"
#include "console/computer-admin/frmsessionresources.h"
#include "console/computer-admin/frmshares.h"
#include "console/computer-admin/frmsharesedit.h"
#include "console/computer-admin/frmspeed.h"
#include "console/computer-admin/frmstartupprogramdetails.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QAbstractSpinBox>

#include <gtest/gtest.h>

namespace {

// Returns "objectName:ClassName" for each control that has no name. findChildren searches all
// levels below the window, and hidden controls are included.
QStringList unnamedControls(const QWidget& window) {
  QStringList unnamed;
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    // A line edit directly inside a combo or spin box is left out here, because the box around it
    // is checked in its own right.
    const bool control = qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
                         qobject_cast<const QComboBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
                         qobject_cast<const QAbstractSpinBox*>(w) ||
                         (qobject_cast<const QLineEdit*>(w) && !qobject_cast<const QComboBox*>(w->parentWidget()) &&
                          !qobject_cast<const QAbstractSpinBox*>(w->parentWidget()));
    // Controls that cannot take the focus are not reported.
    if (!control || w->focusPolicy() == Qt::NoFocus) continue;
    // The drop-down list inside a combo box speaks with the box's name.
    if (QString::fromLatin1(w->parentWidget() ? w->parentWidget()->metaObject()->className() : "").startsWith(QLatin1String("QComboBox")))
      continue;
    // A name made only of spaces counts as missing.
    if (w->accessibleName().trimmed().isEmpty()) unnamed << w->objectName() + QLatin1Char(':') + QLatin1String(w->metaObject()->className());
  }
  return unnamed;
}

// The windows are built but not initialised by the test, so names have to be in place after
// construction. One request with code 2 serves all the windows that take one. The console is
// declared first and so outlives them.
TEST(ComputerAdminAccessibility, EveryControlHasAnAccessibleName) {
  admintest::Console console("computers.json");
  const ComputerWindowRequest r = console.request(2, QStringLiteral("SRV"));
  frmServices services(r);
  frmDevices devices(r);
  frmSessionResources sessions(r);
  frmSpeed speed(r);
  frmShares shares(r);
  frmSharesEdit editor;
  frmReboot reboot(r);
  frmMessenger messenger(r);
  frmComputerProps2 properties;
  frmStartupProgramDetails details;
  frmDeletionWarning warning;
  frmPrinters printers;
  frmSchedule schedule;
  // The second call, which lists the offenders, runs only when the expectation fails.
  for (const QWidget* w : std::initializer_list<const QWidget*>{&services, &devices, &sessions, &speed, &shares, &editor, &reboot, &messenger,
                                                                &properties, &details, &warning, &printers, &schedule})
    EXPECT_TRUE(unnamedControls(*w).isEmpty()) << w->objectName().toStdString() << ": " << unnamedControls(*w).join(", ").toStdString();
}

}  // namespace
