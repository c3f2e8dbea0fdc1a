#include "console/core/contextids.h"

#include "platform/shell/shell.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWidget>

namespace ContextIDs {

namespace {

const char* const kProperty = "helpContextID";
QString helpFolder;

// F1 anywhere: the topic of the window that holds the focus.
class F1Filter : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != QApplication::focusWidget() && widget != widget->window())) return false;
    const qint32 id = HelpContext(*widget->window());
    if (id) ShowHelpTopic(id);
    return id != 0;
  }
};

}  // namespace

void InitHelp(const QString& folder) {
  helpFolder = folder.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help")) : folder;
  static F1Filter* filter = nullptr;
  if (!filter && qApp) {
    filter = new F1Filter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
  }
}

void CloseHelp() {}

QString TopicPath(qint32 contextId) {
  if (helpFolder.isEmpty()) return QString();
  const QString topic = QDir(helpFolder).filePath(QStringLiteral("topic-%1.html").arg(contextId));
  return QFileInfo::exists(topic) ? topic : QDir(helpFolder).filePath(QStringLiteral("index.html"));
}

void ShowHelpTopic(qint32 contextId) {
  const QString path = TopicPath(contextId);
  if (!path.isEmpty() && QFileInfo::exists(path)) platform::shell::ShellExecute(QFileInfo(path).absoluteFilePath());
}

void ShowHelpContents() { ShowHelpTopic(kMainWindow); }

void SetHelpContext(QWidget& window, qint32 contextId) { window.setProperty(kProperty, contextId); }

qint32 HelpContext(const QWidget& window) { return window.property(kProperty).toInt(); }

}  // namespace ContextIDs
