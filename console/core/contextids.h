// The console's help: a folder of HTML pages ("help", installed beside the
// program), one page per help context number ("topic-<n>.html") and a
// contents page ("index.html"), opened in the desktop's browser through the
// shell. Every window carries its context number; F1 opens the topic of the
// window that holds the focus. Help never reports a failure: a missing page
// or browser leaves the console as it was.
#pragma once

#include <QString>

class QWidget;

namespace ContextIDs {

inline constexpr qint32 kMainWindow = 10;   // also the topic of frmStartup and the Help menu
inline constexpr qint32 kAppSettings = 400;
inline constexpr qint32 kAddOnManager = 410;
inline constexpr qint32 kLoadConfiguration = 480;
inline constexpr qint32 kAuthenticate = 490;
inline constexpr qint32 kDomainConfig = 580;

// Binds the console to its help folder (helpFolder; empty: "help" beside the
// program) and installs the F1 handling. Called by the main window's load.
void InitHelp(const QString& helpFolder = QString());
// Nothing stays open to close: the pages live in the browser.
void CloseHelp();
void ShowHelpTopic(qint32 contextId);
void ShowHelpContents();

// The window's help context number (0: none, F1 does nothing there).
void SetHelpContext(QWidget& window, qint32 contextId);
qint32 HelpContext(const QWidget& window);

// The page of a topic; the contents page when the topic has none; "" before InitHelp.
QString TopicPath(qint32 contextId);

}  // namespace ContextIDs
