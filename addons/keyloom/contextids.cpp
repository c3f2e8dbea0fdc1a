#include "addons/keyloom/contextids.h"

#include "platform/shell/shell.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include <dlfcn.h>

namespace keyloom::ContextIDs {

namespace {

QPointer<QWidget> ownerWindow;
QString helpFilePath;

}  // namespace

QString HelpFileIn(const QString& folder) {
  const QString name = QStringLiteral("Keyloom.html");
  return folder.trimmed().endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString ModuleFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ModuleFolder), &info) && info.dli_fname)
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
  return QCoreApplication::applicationDirPath();
}

void InitHelp(QWidget* owner) {
  ownerWindow = owner;
  helpFilePath = HelpFileIn(ModuleFolder());
}

QString HelpFilePath() { return helpFilePath; }

// The page holds the contents topic and every other: opening it is opening
// the contents, whichever kind of help file the path names.
void ShowHelpContents() {
  if (!platform::shell::ShellExecute(helpFilePath)) platform::shell::ShellExecute(helpFilePath);
}

void CloseHelp() { ownerWindow = nullptr; }

}  // namespace keyloom::ContextIDs
