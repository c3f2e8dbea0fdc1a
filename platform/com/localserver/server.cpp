/*
 * Runs an automation server's command line: it registers or unregisters the classes in a world, or
 * serves one client. When serving, it declares the dispatch tables, listens, connects its
 * handlers, and only then prints the ready line the client waits for. From there the event loop
 * drives everything: the endpoint answers requests, and either a release or the closing of
 * standard input tells the lifetime code that the client has left.
 */
#include "platform/com/localserver/server.h"

#include "platform/com/localserver/endpoint_p.h"
#include "platform/com/localserver/lifetime_p.h"
#include "platform/com/localserver/protocol_p.h"
#include "platform/world/world.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusServer>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace platform::com {

namespace {

struct Options {
  enum Mode { None, Help, Register, Unregister, Serve } mode = None;
  QString listen;
  QString world;
};

Options parse(const QStringList& args) {
  Options o;
  for (int i = 1; i < args.size(); ++i) {
    const QString a = args[i];
    // Strips two dashes or one leading character and ignores case, so --RegServer, -regserver and
    // /regserver all select the same mode. When several modes are given, the last one wins.
    const QString word = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1).toLower();
    const bool flag = a.startsWith(QLatin1Char('-')) || a.startsWith(QLatin1Char('/'));
    if (flag && word == QLatin1String("regserver")) o.mode = Options::Register;
    else if (flag && word == QLatin1String("unregserver")) o.mode = Options::Unregister;
    else if (flag && word == QLatin1String("embedding")) o.mode = Options::Serve;
    else if (a == QLatin1String("--help") || a == QLatin1String("-h")) o.mode = Options::Help;
    else if (a == QLatin1String("--listen") && i + 1 < args.size()) o.listen = args[++i];
    else if (a == QLatin1String("--world") && i + 1 < args.size()) o.world = args[++i];
  }
  return o;
}

bool openWorld(const QString& path) {
  QString error;
  if (world::open(path, &error)) return true;
  std::fprintf(stderr, "%s\n", qPrintable(error));
  return false;
}

int selfRegister(const Options& o, std::span<const ClassFactory> classes) {
  if (!openWorld(o.world.isEmpty() ? world::defaultWorldPath() : o.world)) return 1;
  // The resolved path of the running executable is what gets registered for these classes.
  const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
  const HRESULT hr = o.mode == Options::Register ? registerClasses(classes, ServerKind::Local, exe)
                                                  : unregisterClasses(classes, ServerKind::Local);
  if (hr != S_OK) std::fprintf(stderr, "%s: registration failed (0x%08X)\n", qPrintable(exe), unsigned(hr));
  return hr == S_OK ? 0 : 1;
}

int serve(const Options& o, std::span<const ClassFactory> classes) {
  if (o.listen.isEmpty()) {
    std::fprintf(stderr, "--embedding needs --listen ADDRESS\n");
    return 2;
  }
  if (!o.world.isEmpty() && !openWorld(o.world)) return 1;
  // Done before listening, so the tables are in place when the first request arrives.
  declareDispatchTables(dispatchTablesOf(classes));
  Endpoint endpoint(classes);
  QDBusServer server(o.listen);
  if (!server.isConnected()) {
    std::fprintf(stderr, "cannot listen on %s: %s\n", qPrintable(o.listen), qPrintable(server.lastError().message()));
    return 1;
  }
  // Captured by reference below; it outlives the handler's use because exec() runs inside this
  // function.
  bool served = false;
  QObject::connect(&server, &QDBusServer::newConnection, &endpoint, [&](const QDBusConnection& c) {
    // One client per server process: later connections get nothing.
    if (served) {
      QDBusConnection::disconnectFromPeer(c.name());
      return;
    }
    served = true;
    // Only slots marked scriptable are exported, which on the endpoint are Request and
    // RequestByFile.
    QDBusConnection(c).registerObject(QString::fromLatin1(protocol::kPath), &endpoint, QDBusConnection::ExportScriptableSlots);
  });
  QObject::connect(&endpoint, &Endpoint::released, qApp, [] { lifetime::clientLeft(); });
  // The client holds our standard input open; it closes when the client ends.
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, qApp, [&input] {
    char buffer[256];
    // Bytes that arrive are thrown away; zero means the pipe closed, and an error is treated
    // alike.
    if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
      // A closed pipe stays readable, so the notifier would otherwise fire again and again while a
      // hold keeps the process alive.
      input.setEnabled(false);
      lifetime::clientLeft();
    }
  });
  std::printf("%s\n", protocol::kReadyLine);
  // Output to a pipe is buffered, so without the flush the client would wait for the line until it
  // timed out.
  std::fflush(stdout);
  return QCoreApplication::exec();
}

}  // namespace

int runLocalServer(int argc, char** argv, std::span<const ClassFactory> classes) {
  std::unique_ptr<QCoreApplication> own;
  // An application object that the caller already made is used as it is; one made here lives until
  // this function returns.
  if (!QCoreApplication::instance()) own = std::make_unique<QCoreApplication>(argc, argv);
  const Options o = parse(QCoreApplication::arguments());
  switch (o.mode) {
    case Options::Register:
    case Options::Unregister: return selfRegister(o, classes);
    case Options::Serve: return serve(o, classes);
    case Options::Help:
    case Options::None: break;
  }
  // Asked-for help goes to standard output with exit code 0; a command line that selects no mode
  // gets the same text on standard error and exit code 2.
  std::fprintf(o.mode == Options::Help ? stdout : stderr,
               "usage: %s --regserver | --unregserver [--world FILE] | --embedding --listen ADDRESS [--world FILE]\n"
               "An automation server: registers its classes in the world's class registry, removes them,\n"
               "or serves one client that started it.\n",
               argc > 0 ? argv[0] : "server");
  return o.mode == Options::Help ? 0 : 2;
}

}  // namespace platform::com
