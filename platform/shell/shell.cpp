/*
 * Turns a text into a URL the shell may open and hands it to one opener. An opener set by
 * setOpener takes precedence; otherwise the URL goes to the desktop function, which the windowed
 * library installs, on the application's thread. The replaceable opener is guarded by a mutex and
 * the desktop pointer is atomic, so both can be changed while other threads open targets.
 */
#include "platform/shell/shell.h"
#include "platform/shell/desktop_p.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QRegularExpression>
#include <QThread>

#include <atomic>
#include <mutex>

namespace platform::shell {

namespace {

std::mutex& openerMutex() {
  static std::mutex m;
  return m;
}

Opener& installedOpener() {
  static Opener opener;
  return opener;
}

// Stays null until installDesktop is called, and desktopOpen then answers false.
std::atomic<DesktopOpen> desktop{nullptr};

// The desktop belongs to the application's thread: calls from a worker are
// queued there. Without the windowed part of the platform loaded there is no
// desktop to open with.
bool desktopOpen(const QUrl& url) {
  QCoreApplication* app = QCoreApplication::instance();
  const DesktopOpen open = desktop.load();
  if (!app || !open) return false;
  if (QThread::currentThread() == app->thread()) return open(url);
  // From a worker the result only says whether the call was queued; what the desktop answers later
  // is dropped.
  return QMetaObject::invokeMethod(app, [open, url] { open(url); }, Qt::QueuedConnection);
}

bool hasControlCharacters(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

}  // namespace

QUrl urlFor(const QString& target) {
  const QString text = target.trimmed();
  // Checked after trimming, so a newline at the end is accepted while one inside the text is
  // refused.
  if (text.isEmpty() || hasControlCharacters(text)) return QUrl();
  if (text.startsWith(QLatin1String("\\\\"))) {
    // Empty parts are skipped, so doubled separators do no harm and "\\" alone leaves nothing to
    // open.
    const QStringList parts = text.mid(2).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("smb"));
    url.setHost(parts.first());
    // QUrl clears a host it cannot accept, which would otherwise leave an smb URL without a
    // server.
    if (url.host().isEmpty()) return QUrl();
    if (parts.size() > 1) url.setPath(QLatin1Char('/') + parts.mid(1).join(QLatin1Char('/')));
    return url.isValid() ? url : QUrl();
  }
  if (text.startsWith(QLatin1Char('/'))) return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
  // The scheme needs at least two characters, so the drive letter in "C:\WINDOWS" is not taken for
  // one.
  static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
  const auto m = scheme.match(text);
  if (!m.hasMatch()) return QUrl();
  static const QStringList allowed = {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https"),
                                      QStringLiteral("mailto"), QStringLiteral("smb")};
  if (!allowed.contains(m.captured(1).toLower())) return QUrl();
  // Strict mode refuses a malformed address where the default mode would try to repair it.
  const QUrl url(text, QUrl::StrictMode);
  return url.isValid() ? url : QUrl();
}

bool ShellExecute(const QString& target) {
  const QUrl url = urlFor(target);
  if (url.isEmpty()) return false;
  Opener opener;
  {
    std::lock_guard lock(openerMutex());
    // The opener is copied under the lock and called after it is released, so an opener may itself
    // call setOpener without a deadlock.
    opener = installedOpener();
  }
  return opener ? opener(url) : desktopOpen(url);
}

void ShellExecuteLater(const QString& target) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  // The target is captured by value because the caller's string may be gone when the event loop
  // runs.
  QMetaObject::invokeMethod(app, [target] { ShellExecute(target); }, Qt::QueuedConnection);
}

void installDesktop(DesktopOpen open) { desktop.store(open); }

void setOpener(Opener opener) {
  std::lock_guard lock(openerMutex());
  installedOpener() = std::move(opener);
}

}  // namespace platform::shell
