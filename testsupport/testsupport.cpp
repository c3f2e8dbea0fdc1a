/*
 * Builds the fixture world a test runs in and supplies helpers around it, from a time zone guard
 * to a program runner. worldFrom and worldFromJson read a fixture into a JSON object and hand it
 * to World, which writes world.db in its own folder and opens it. Fixture failures are recorded
 * with gtest and not thrown, so the test body goes on after them.
 */
#include "testsupport/testsupport.h"

#include "platform/com/loader.h"
#include "platform/fixtures/fixtures.h"
#include "platform/world/world.h"

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QProcess>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace test {

World::World(const QJsonObject& fixture) {
  QString error;
  // The world is opened only when creating it succeeded; either step leaves its reason in error.
  if (!platform::fixtures::createFromFixture(path(), fixture, &error) || !platform::world::open(path(), &error))
    ADD_FAILURE() << "fixture world: " << error.toStdString();
}

// Closed here because dir_ removes the world file's folder after this body.
World::~World() { platform::world::close(); }

QString World::path() const { return dir_.filePath(QStringLiteral("world.db")); }

HostTimeZone::HostTimeZone(const char* tz) : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
  qputenv("TZ", tz);
  // The C library keeps the zone it has read, so a changed TZ needs tzset.
  tzset();
}

HostTimeZone::~HostTimeZone() {
  // had_ tells an unset TZ from an empty one, which mean different zones.
  if (had_) qputenv("TZ", old_);
  else qunsetenv("TZ");
  tzset();
}

void ensureApplication() {
  if (QApplication::instance()) return;
  // Static because QApplication keeps references to argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "corvana-test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);   // lives until the process ends
  // Painting leaves idle threads in Qt's shared pool; they are ended before
  // the leak checker stops the process's threads at exit, which it does not
  // always survive while threads are still waiting.
  std::atexit([] { QThreadPool::globalInstance()->waitForDone(); });
}

Outcome runProgram(const QString& program, const QStringList& args, const QByteArray& input, const QStringList& env) {
  QProcess p;
  if (!env.isEmpty()) p.setEnvironment(env);
  p.start(program, args);
  p.write(input);
  // Closing the channel lets a program that reads its input to the end finish.
  p.closeWriteChannel();
  Outcome r;
  // After a minute without an end, exitCode stays -1 and both outputs stay empty; after a crash
  // the outputs are filled.
  if (!p.waitForFinished(60000)) return r;
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  if (p.exitStatus() == QProcess::NormalExit) r.exitCode = p.exitCode();
  return r;
}

QString sourceDir() {
  const QByteArray env = qgetenv("CORVANA_SOURCE_DIR");
  return env.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(env);
}

QString samplesDir() {
  QString dir = qEnvironmentVariable("CORVANA_SAMPLES_DIR");
  if (dir.isEmpty()) dir = QDir(sourceDir()).absoluteFilePath(QStringLiteral("../shared/samples"));
  // The folder from the environment is checked too, without falling back to the relative one.
  return QDir(dir).exists() ? QDir(dir).absolutePath() : QString();
}

std::unique_ptr<World> worldFrom(const QString& fixture) {
  const QString path = QDir::isAbsolutePath(fixture)
                           ? fixture
                           : QDir(sourceDir()).filePath(QStringLiteral("testsupport/fixtures/") + fixture);
  QJsonObject doc;
  QString error;
  if (!platform::fixtures::readFixtureFile(path, doc, &error)) ADD_FAILURE() << error.toStdString();
  // Made even after a failed read, so the caller gets a pointer it can use.
  return std::make_unique<World>(doc);
}

std::unique_ptr<World> worldFromJson(const char* json) {
  QJsonParseError err;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &err);
  if (err.error != QJsonParseError::NoError) ADD_FAILURE() << "fixture JSON: " << err.errorString().toStdString();
  return std::make_unique<World>(doc.object());
}

// A failed ASSERT returns from this function only, and the calling test runs on. gtest also
// requires the void return type for it.
void registerModule(const QString& modulePath) {
  const platform::com::LoadedModule m = platform::com::loadModule(modulePath);
  ASSERT_NE(m.module, nullptr) << m.error.toStdString();
  ASSERT_EQ(m.module->registerServer(m.path), platform::S_OK);
}

}  // namespace test
