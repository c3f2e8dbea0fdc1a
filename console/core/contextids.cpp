/*
 * Turns a window into a help number, the number into a page, and the page into something on the
 * screen. InitHelp must run first: it sets the folder on which every path depends and installs the
 * application-wide F1 filter. On F1 the filter looks up the focused window's number and passes it
 * to ShowHelpTopic, which prefers the help window and falls back to opening the page through the
 * shell. Folder and help window are shared by all callers, and at most one help window is kept.
 */
#include "console/core/contextids.h"

#include "console/core/helpwindow.h"
#include "platform/shell/shell.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace ContextIDs {

namespace {

const char* const kProperty = "helpContextID";
QString helpFolder;
// The pointer becomes null by itself when the window is destroyed, so the next topic makes a new
// one.
QPointer<HelpWindow> helpWindow;

// The main window sets its number itself: the organizational-unit picker, a
// component's window, is also named frmMain and has no topic.
constexpr WindowTopic kWindowTopics[] = {
    {"frmStartup", kMainWindow},
    {"frmReboot", 300},
    {"frmServices", kServices},
    {"frmComputerProps2", 320},
    {"frmShares", 330},
    {"frmSessionResources", 340},
    {"frmUser", 350},
    {"frmChangePassword", 350},
    {"frmCompuChooser", 350},
    {"frmGroup", 370},
    {"frmAddMachineAccounts", 380},
    {"frmAppSettings", kAppSettings},
    {"frmAddOnManager", kAddOnManager},
    {"frmAccountModals", 420},
    {"frmMessenger", 440},
    {"frmSharesEdit", 450},
    {"frmLoadConfiguration", kLoadConfiguration},
    {"frmAuthenticate", kAuthenticate},
    {"frmPrinters", 500},
    {"frmSpeed", 510},
    {"frmAuditPolicy", 520},
    // frmDevices answers F1 itself, with the services topic; its own page is in the contents.
    {"frmCopy", 550},
    {"frmADUser", 560},
    {"frmADGroup", 570},
    {"frmADComputer", 575},
    {"frmDomainConfig", kDomainConfig},
    {"frmSchedule", 590},
    {"frmADObjectSelector", 650},
    {"frmADContact", 660},
    {"frmADShare", 670},
    {"frmADPrinter", 680},
    {"frmEventChooser", 690},
    {"frmFilters", 700},
    {"frmLogSettings", 710},
    {"frmLogView", 720},
    {"frmReporter", 730},
    {"frmUserTerminal", 740},
    {"frmCustomViewManager", 750},
    {"frmGPOLinks", 760},
    {"frmStartupProgramDetails", 770},
    {"frmQueryTool", 790},
};

// F1 anywhere: the topic of the window that holds the focus.
class F1Filter : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) return false;
    // Ctrl+F1 and Alt+F1 are the windows' own keys (the main window's add-on utility 1).
    if (static_cast<QKeyEvent*>(event)->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Qt offers an unhandled key to the parent widgets in turn, and an application filter sees
    // each of these deliveries. Only the focused widget and the window itself are answered.
    if (!widget || (widget != QApplication::focusWidget() && widget != widget->window())) return false;
    const qint32 id = helpContext(*widget->window());
    if (id) ShowHelpTopic(id);
    // A window without a number lets the key pass on to its own handling.
    return id != 0;
  }
};

QString pageName(qint32 contextId) { return QStringLiteral("topic-%1.html").arg(contextId); }

}  // namespace

std::span<const WindowTopic> windowTopics() { return kWindowTopics; }

void InitHelp(const QString& folder) {
  const QString chosen =
      folder.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help")) : folder;
  if (chosen != helpFolder) CloseHelp();   // the window shows the collection of the old folder
  helpFolder = chosen;
  static F1Filter* filter = nullptr;
  // Installed once, however often the folder changes. Without an application object nothing is
  // installed, and a later call tries again.
  if (!filter && qApp) {
    filter = new F1Filter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
  }
}

// Deleting null does nothing, so closing help that is not open is harmless.
void CloseHelp() { delete helpWindow.data(); }

HelpWindow* openHelpWindow() { return helpWindow.data(); }

QString topicPath(qint32 contextId) {
  if (helpFolder.isEmpty()) return QString();
  const QString topic = QDir(helpFolder).filePath(pageName(contextId));
  // The contents page is returned without checking that it exists; ShowHelpTopic checks before
  // opening it through the shell.
  return QFileInfo::exists(topic) ? topic : QDir(helpFolder).filePath(QStringLiteral("index.html"));
}

QString collectionPath() {
  return helpFolder.isEmpty() ? QString() : QDir(helpFolder).filePath(QStringLiteral("corvan.qch"));
}

void ShowHelpTopic(qint32 contextId) {
  const QString path = topicPath(contextId);
  if (path.isEmpty()) return;
  if (!helpWindow && QFileInfo::exists(collectionPath())) helpWindow = HelpWindow::create(collectionPath(), helpFolder);
  // Still null when there is no collection or none could be shown; the page is then opened through
  // the shell.
  if (helpWindow) {
    helpWindow->showPage(QFileInfo(path).fileName());
    return;
  }
  if (QFileInfo::exists(path)) platform::shell::ShellExecute(QFileInfo(path).absoluteFilePath());
}

void ShowHelpContents() { ShowHelpTopic(kMainWindow); }

void setHelpContext(QWidget& window, qint32 contextId) { window.setProperty(kProperty, contextId); }

qint32 helpContext(const QWidget& window) {
  // An unset property reads as 0, just like a number set to 0, and both fall through to the name:
  // a window named frmReboot then gives 300.
  if (const qint32 id = window.property(kProperty).toInt()) return id;
  const QString name = window.objectName();
  for (const WindowTopic& t : kWindowTopics)
    if (name == QLatin1String(t.window)) return t.contextId;
  return 0;
}

}  // namespace ContextIDs
