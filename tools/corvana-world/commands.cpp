/*
 * Carries out the commands on a world file: creating, importing into, exporting and counting. The
 * world is opened through a scoped guard, so early returns close it as well, and the work between
 * goes through calls that act on the currently open world. Failures are written to the error
 * stream and turned into exit code 1. Creating over an existing world takes two openings, one to
 * note its registered servers and one to register them in the replacement.
 */
#include "tools/corvana-world/commands.h"

#include "platform/com/selfregistration.h"
#include "platform/fixtures/fixtures.h"
#include "platform/world/world.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <sys/stat.h>

namespace corvana_world {

namespace com = platform::com;
namespace fixtures = platform::fixtures;
namespace world = platform::world;

namespace {

int failed(QTextStream& err, const QString& message) {
  err << "corvana-world: " << message << Qt::endl;
  return 1;
}

// A failure of the open world at worldPath, said after the file's name unless
// it names the file itself (a damaged world's does).
int worldFailed(QTextStream& err, const QString& worldPath, const QString& error) {
  return failed(err, error.startsWith(QLatin1String("the world ")) ? error : QStringLiteral("%1: %2").arg(worldPath, error));
}

// Opens the world for the length of one command.
class OpenWorld {
public:
  OpenWorld(const QString& path, QString* error) : ok_(world::open(path, error)) {}
  // Runs on a failed open too, so a command can return at once after testing the guard.
  ~OpenWorld() { world::close(); }
  explicit operator bool() const { return ok_; }

private:
  bool ok_;
};

// The same file: by name, or by identity when both exist (links, other spellings).
bool sameFile(const QString& a, const QString& b) {
  // Comparing cleaned absolute paths also works for files that don't exist yet: "a/../w.db" and
  // "w.db" match in the same folder.
  if (QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath())) return true;
  struct stat sa, sb;
  // Both the device and the inode must match, because inode numbers are unique only within one
  // file system. If either file is missing, stat fails and the answer is false.
  return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// path is the world file or one of the files SQLite keeps beside it.
bool isPartOfWorld(const QString& path, const QString& worldPath) {
  // The empty suffix stands for the world file itself.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    if (sameFile(path, worldPath + QLatin1String(suffix))) return true;
  return false;
}

}  // namespace

int init(const QString& worldPath, const QString& fixturePath, bool force, QTextStream& err) {
  QString error;
  QStringList servers;
  if (QFileInfo::exists(worldPath)) {
    if (!world::isWorldFile(worldPath, &error)) return failed(err, error + QStringLiteral("; left as it is"));
    if (!force)
      return failed(err, QStringLiteral("%1: a world is already there; left as it is (init --force replaces it)").arg(worldPath));
    // This guard lives only inside the block, so the old world is closed again before its file is
    // replaced below.
    OpenWorld old(worldPath, &error);
    if (!old) return failed(err, error + QStringLiteral("; left as it is"));
    // The list has to be taken now: once the new world is in place, the old registrations can't be
    // read from this path.
    servers = com::registeredServerFiles();
  }
  if (!QDir().mkpath(QFileInfo(worldPath).absolutePath()))
    return failed(err, QStringLiteral("cannot create the folder of %1").arg(worldPath));
  if (!fixtures::createFromFixtureFile(worldPath, fixturePath, &error)) return failed(err, error);
  // Empty both for a brand-new world and for a replaced one that had no servers, so neither is
  // opened again.
  if (servers.isEmpty()) return 0;
  // The components registered in the world it replaces are registered again.
  OpenWorld fresh(worldPath, &error);
  if (!fresh) return failed(err, error);
  for (const QString& server : servers) {
    const com::SelfRegistration r = com::registerServerFile(server, false, worldPath);
    // Only reported: the new world is already complete, so init still answers 0 when a server
    // can't be registered again.
    if (!r.ok) err << "corvana-world: " << server << ": not registered again: " << r.detail << Qt::endl;
  }
  return 0;
}

int import(const QString& worldPath, const QString& fixturePath, QTextStream& err) {
  QString error;
  OpenWorld w(worldPath, &error);
  if (!w) return failed(err, error);
  if (!fixtures::addFixtureFile(fixturePath, &error)) return failed(err, error);
  return 0;
}

int exportTo(const QString& worldPath, const QString& outPath, QTextStream& out, QTextStream& err) {
  // Tested before anything is opened or written, since committing the export would put JSON in
  // place of the database or one of its companion files.
  if (!outPath.isEmpty() && isPartOfWorld(outPath, worldPath))
    return failed(err, QStringLiteral("%1: is the world itself; export to another file").arg(outPath));
  QString error;
  OpenWorld w(worldPath, &error);
  if (!w) return failed(err, error);
  const QJsonObject document = fixtures::exportWorld(&error);
  // The returned document doesn't tell failure apart, so the error text decides; it must still be
  // empty after the open.
  if (!error.isEmpty()) return worldFailed(err, worldPath, error);
  const QByteArray json = QJsonDocument(document).toJson(QJsonDocument::Indented);
  if (outPath.isEmpty()) {
    out << QString::fromUtf8(json);
    out.flush();
    return 0;
  }
  QSaveFile file(outPath);   // the old file stays until the new one is complete
  // A short write counts as a failure as well. Without a successful commit, QSaveFile drops its
  // temporary file and an earlier export at outPath stays as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
    return failed(err, QStringLiteral("%1: %2").arg(outPath, file.errorString()));
  return 0;
}

int show(const QString& worldPath, QTextStream& out, QTextStream& err) {
  QString error;
  OpenWorld w(worldPath, &error);
  if (!w) return failed(err, error);
  const auto found = world::counts(&error);
  if (!error.isEmpty()) return worldFailed(err, worldPath, error);
  QJsonObject counts;
  // QJsonObject keeps its keys sorted, so the counts print in name order whatever order they were
  // found in.
  for (const auto& [name, count] : found) counts.insert(name, count);
  out << QString::fromUtf8(QJsonDocument(counts).toJson(QJsonDocument::Indented));
  out.flush();
  return 0;
}

}  // namespace corvana_world
