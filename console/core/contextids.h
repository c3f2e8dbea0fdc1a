// The console's help: a folder of HTML pages ("help", installed beside the
// program), one page per help context number ("topic-<n>.html") and a
// contents page ("index.html"), compiled at build time into a help collection
// ("corvan.qch") that the console's own help window shows, with its contents,
// index and full-text search. Without the collection a page opens in the
// desktop's browser instead. Every window carries its context number; F1
// opens the topic of the window that holds the focus. Help never reports a
// failure: a missing page, collection or browser leaves the console as it was.
#pragma once

#include <QString>

#include <span>

class HelpWindow;
class QWidget;

namespace ContextIDs {

inline constexpr qint32 kMainWindow = 10;   // also the topic of frmStartup and the Help menu
inline constexpr qint32 kServices = 310;     // also where F1 in frmDevices ends
inline constexpr qint32 kAppSettings = 400;
inline constexpr qint32 kAddOnManager = 410;
inline constexpr qint32 kLoadConfiguration = 480;
inline constexpr qint32 kAuthenticate = 490;
inline constexpr qint32 kDomainConfig = 580;

// A window's topic: the window is known by its objectName.
struct WindowTopic {
  const char* window;
  qint32 contextId;
};
// Every window of the console that has a topic, with its number.
std::span<const WindowTopic> windowTopics();

// Binds the console to its help folder (helpFolder; empty: "help" beside the
// program) and installs the F1 handling. Called by the main window's load.
void InitHelp(const QString& helpFolder = QString());
// Closes the help window.
void CloseHelp();
// The help window while it is open; null otherwise.
HelpWindow* openHelpWindow();
void ShowHelpTopic(qint32 contextId);
void ShowHelpContents();

// Sets a window's help context number (0: the number its name has in
// windowTopics(), if any).
void setHelpContext(QWidget& window, qint32 contextId);
// The window's number: the one set, else the one of its name; 0 when it has
// none (F1 does nothing there).
qint32 helpContext(const QWidget& window);

// The page of a topic; the contents page when the topic has none; "" before InitHelp.
QString topicPath(qint32 contextId);
// The compiled help collection in the help folder; "" before InitHelp.
QString collectionPath();

}  // namespace ContextIDs
