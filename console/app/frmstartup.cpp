/*
 * Provides one frameless window in two roles fixed at construction: a splash that carries out the
 * start-up work, and an About box. StartupInitialization runs the rights check, the wizard search
 * and the domain list in that order on the calling thread, then closes the window. Because no
 * other thread paints, the progress helpers call processEvents after changing the text or the bar.
 * A failed rights check warns the user and lets the start-up go on.
 */
#include "console/app/frmstartup.h"

#include "console/app/addonmenus.h"
#include "console/core/consolecontext.h"
#include "console/core/contextids.h"
#include "console/core/machine.h"
#include "console/core/texthelpers.h"
#include "console/core/version.h"

#include "console/directory/domainlookup.h"
#include "console/main-window/frmmain.h"
#include "console/main-window/mainwindow.h"
#include "platform/com/error.h"
#include "platform/runtime/clock.h"
#include "platform/security/token.h"
#include "platform/ui/ui.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace ui = platform::ui;

namespace {

constexpr int kPauseMs = 100;
const QString kTurnOff = QStringLiteral(
    "To prevent this message from appearing again, turn off Administrative Rights Verification in the Corvana "
    "Preferences dialog.");
const QString kAdvice = QStringLiteral(
    "  You may need to use the Authentication dialog to pass your credentials to the PDC and/or individual "
    "workstations in order to administer them.  If you need to change the default startup domain, run Corvana "
    "with the '-config' command line switch to change this information.");

const QString kAboutText = QStringLiteral(
    "The network administration console for Windows NT 4 and Active Directory domains and workgroups: users, "
    "groups, computers, contacts, published shares and printers, organizational units, and the services, shares, "
    "printers, sessions, event logs and inventory of each computer, from one window.");

// Shared by the failure paths of VerifyAdminRights. kAdvice begins with two spaces so that it
// follows firstLine in the same paragraph; kTurnOff gets a line of its own.
void rightsMessage(const QString& firstLine) {
  ui::MsgBox(firstLine + kAdvice + QStringLiteral("\r\n") + kTurnOff, ui::vbCritical);
}

// The user the console's Lanbridge control says is logged on; none without a
// control, or when the control says no or fails.
std::optional<QString> interactiveUserName() {
  const platform::com::Object& netx = console().host.NetX;
  if (!netx) return std::nullopt;
  try {
    // The empty string is a slot for the answer: the name is read back from args[0], and only when
    // the call returned true. That is why the list is a named variable and not a temporary.
    QVariantList args{QString()};
    if (netx.call("GetInteractiveUserName", args).toBool()) return args.at(0).toString();
  } catch (const platform::com::Error&) {
  }
  return std::nullopt;
}

QLabel* label(const QString& name, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  return l;
}

}  // namespace

// Both roles are frameless, so there is no title bar to close the window with. The About box
// offers the Close button and a mouse click instead, and the splash closes itself.
frmStartup::frmStartup(bool isAboutForm, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | (isAboutForm ? Qt::Dialog : Qt::SplashScreen)), IsAboutForm(isAboutForm) {
  setObjectName(QStringLiteral("frmStartup"));
  setWindowTitle(QStringLiteral("Corvana"));
  setFixedSize(600, 365);
  ContextIDs::setHelpContext(*this, ContextIDs::kMainWindow);

  prgInspector = new QProgressBar(this);
  prgInspector->setObjectName(QStringLiteral("prgInspector"));
  prgInspector->setTextVisible(false);
  lblProgress = label(QStringLiteral("lblProgress"), this);
  lblProgress->setFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
  lblVersion = label(QStringLiteral("lblVersion"), this);
  lblStartupInfo0 = label(QStringLiteral("lblStartupInfo(0)"), this);
  lblStartupInfo1 = label(QStringLiteral("lblStartupInfo(1)"), this);
  cmdClose = new QPushButton(QStringLiteral("Close"), this);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));
  cmdClose->setDefault(true);
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

  // Light text on the dark background.
  QPalette text = palette();
  text.setColor(QPalette::WindowText, Qt::white);
  // Child labels inherit this palette, so none needs a colour of its own.
  setPalette(text);
  auto* title = new QLabel(QStringLiteral("Corvana"), this);
  title->setObjectName(QStringLiteral("lblProductName"));
  title->setFont(QFont(QStringLiteral("Tahoma"), 28, QFont::Bold));
  auto* about = new QLabel(kAboutText, this);
  about->setObjectName(QStringLiteral("lblAbout"));
  about->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(about);
  layout->addStretch();
  layout->addWidget(lblVersion);
  layout->addWidget(lblStartupInfo0);
  layout->addWidget(lblStartupInfo1);
  layout->addWidget(lblProgress);
  layout->addWidget(cmdClose, 0, Qt::AlignRight);
  layout->addWidget(prgInspector);

  if (IsAboutForm) {
    prgInspector->hide();
    lblProgress->hide();
    cmdClose->show();
  } else {
    modMain::SetFormHourglass(*this, true);
    cmdClose->hide();
    // One unit for each start-up step. The rights check adds its unit only when it succeeds, so
    // with the check turned off or failed the bar ends at 2 of 3.
    prgInspector->setRange(0, 3);
    prgInspector->setValue(0);
  }
  ShowStartupInfo();
  // Clears the wait cursor set for the splash. The close() in StartupInitialization also arrives
  // here, because QDialog turns closing a visible dialog into reject(), which emits finished.
  connect(this, &QDialog::finished, this, [this] { unsetCursor(); });
}

// The gradient goes down first; the labels and the button are child widgets and paint themselves
// over it afterwards.
void frmStartup::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  QLinearGradient background(0, 0, 0, height());
  background.setColorAt(0, QColor(0x1f, 0x3a, 0x5f));
  background.setColorAt(1, QColor(0x6c, 0x8e, 0xb5));
  painter.fillRect(rect(), background);
  QDialog::paintEvent(event);
}

// A click dismisses the About box but not the splash, so it cannot cut the start-up work short.
void frmStartup::mouseReleaseEvent(QMouseEvent* event) {
  if (IsAboutForm)
    accept();
  else
    QDialog::mouseReleaseEvent(event);
}

// Runs from the constructor, before the caller shows the window, so the labels already have their
// text at the first paint.
void frmStartup::ShowStartupInfo() {
  lblVersion->setText(QStringLiteral("Version:  ") + kProgramVersion);
  QCoreApplication::processEvents();
  lblStartupInfo0->setText(QStringLiteral("Username: ") + GetStartupUserName());
  QCoreApplication::processEvents();
  lblStartupInfo1->setText(QStringLiteral("Computer: ") + modMain::GetLocalComputerName());
  QCoreApplication::processEvents();
}

// Prefers the control's answer and falls back to modMain. The result is for display:
// VerifyAdminRights splits the control's own answer and uses this name only inside its messages.
QString frmStartup::GetStartupUserName() const {
  if (const std::optional<QString> name = interactiveUserName()) return *name;
  return modMain::GetCurrentUserName();
}

void frmStartup::step() {
  prgInspector->setValue(prgInspector->value() + 1);
  QCoreApplication::processEvents();
}

void frmStartup::setProgress(const QString& text) {
  lblProgress->setText(text);
  QCoreApplication::processEvents();
}

void frmStartup::StartupInitialization() {
  // Gives the splash a chance to paint before the thread first sleeps.
  QCoreApplication::processEvents();
  platform::runtime::sleep(kPauseMs);
  if (console().settings.CheckForAdmin) VerifyAdminRights();
  platform::runtime::sleep(kPauseMs);
  SearchForWizards();
  platform::runtime::sleep(kPauseMs);
  BuildStartupDomainList();
  close();
}

void frmStartup::SearchForWizards() {
  setProgress(QStringLiteral("Searching for installed Corvana Wizards..."));
  modMain::FindWizardAddOns();
  step();
}

void frmStartup::VerifyAdminRights() {
  const QString account = interactiveUserName().value_or(QString());
  const qsizetype slash = account.indexOf(QLatin1Char('\\'));
  // An absent control or a failed name call gives an empty account, which has no backslash and so
  // ends here too.
  if (slash < 0) {
    rightsMessage(QStringLiteral("Corvana can not verify the domain which user ") + GetStartupUserName() +
                  QStringLiteral(" is located in."));
    return;
  }
  const QString user = account.mid(slash + 1);
  const QString pdc = modMain::GetDomainPDC(account.left(slash));
  const QString contactFailure = QStringLiteral("Corvana can not contact the Primary Domain Controller which user ") +
                                 GetStartupUserName() + QStringLiteral(" is located on.");
  if (pdc.isEmpty()) {
    rightsMessage(contactFailure);
    return;
  }
  setProgress(QStringLiteral("Validating administrative privileges for ") + user + QStringLiteral(" on ") + pdc +
              QStringLiteral(" Please wait..."));
  try {
    // NetX needs no test here: a name with a backslash can only have come from that control.
    if (console().host.NetX.call("IsAdmin", {pdc, user}).toBool())
      step();
    else
      rightsMessage(QStringLiteral("Corvana can not verify that user ") + user + QStringLiteral(" has administrative rights on ") +
                    pdc + QStringLiteral("."));
  } catch (const platform::com::Error&) {
    // A thrown error is reported as an unreachable controller, with the same text as a failed
    // lookup, while a plain false answer gets the message about missing rights.
    rightsMessage(contactFailure);
  }
}

void frmStartup::BuildStartupDomainList() {
  setProgress(QStringLiteral("Building domain/workgroup list and initial category..."));
  frmMain& main = MainWindow();
  // The chooser already holds the main window's own list from its load; the
  // network's domains are written over it, the trusted-domain forms replace it.
  main.RefreshDomainList(frmMain::DomainListFill::Overwrite);
  // The chooser is filled before the stored domain is picked, so the choice is made against the
  // refreshed list; the category click comes last because its list depends on that choice.
  main.chooseStartupDomain(console().settings.StartupDomain);
  // The main window lists the category it now shows.
  main.ClickCompCategories();
  step();
}
