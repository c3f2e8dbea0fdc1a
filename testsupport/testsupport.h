// Shared test helpers: a fresh world from a fixture for every test.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QStringList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace test {

// A world built from a fixture, open as the process's current world for as
// long as the object lives. The world file lives in a private temporary folder.
class World {
public:
  World(const QJsonObject& fixture);
  ~World();
  QString path() const;
  QString dir() const { return dir_.path(); }

private:
  QTemporaryDir dir_;
};

// A world from a fixture file: an absolute path, or a name looked up in
// <source>/testsupport/fixtures/.
std::unique_ptr<World> worldFrom(const QString& fixture);
// A world from fixture JSON text written inline in the test.
std::unique_ptr<World> worldFromJson(const char* json);

// The Linux host's time zone (TZ) for as long as the object lives, so a test
// shows that a local time does not come from the host.
class HostTimeZone {
public:
  explicit HostTimeZone(const char* tz);
  ~HostTimeZone();
  HostTimeZone(const HostTimeZone&) = delete;
  HostTimeZone& operator=(const HostTimeZone&) = delete;

private:
  QByteArray old_;
  bool had_;
};

// The process's QApplication for tests of windows and dialogs, created on
// first use (the tests run headless with QT_QPA_PLATFORM=offscreen).
void ensureApplication();

// Runs a program of the build to its end (at most a minute) with the given
// standard input; env, when given, replaces the environment.
struct Outcome {
  int exitCode = -1;   // -1: it did not finish or crashed
  QByteArray out, err;
};
Outcome runProgram(const QString& program, const QStringList& args, const QByteArray& input = {},
                   const QStringList& env = {});

// Registers an in-process automation module of the build in the current
// world, as corvana-regsvr does; fails the calling test when it cannot.
void registerModule(const QString& modulePath);

// Folders of the source tree and of the shared sample files.
QString sourceDir();
// The shared sample files: $CORVANA_SAMPLES_DIR, or ../shared/samples beside
// the checkout; empty when neither exists.
QString samplesDir();

}  // namespace test

// Skips the calling test, saying why, on a machine without the shared samples.
#define CORVANA_REQUIRE_SAMPLES()                                                   \
  if (test::samplesDir().isEmpty())                                                 \
  GTEST_SKIP() << "the shared sample files are not on this machine (../shared/samples " \
                  "beside the checkout, or CORVANA_SAMPLES_DIR)"

