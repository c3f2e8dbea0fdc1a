// corvana-call: creates one automation object and calls its members, one JSON
// line per call. See usage() for the command line and the script format.
#include "tools/corvana-call/callargs.h"
#include "tools/corvana-call/jsonline.h"
#include "tools/corvana-call/output.h"
#include "tools/corvana-call/query.h"
#include "tools/corvana-call/scriptreader.h"

#include "platform/com/automation.h"
#include "platform/runtime/runtimefolder.h"
#include "platform/ui/ui.h"
#include "platform/world/world.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

namespace {

using namespace corvana_call;
namespace com = platform::com;

const char kUsage[] = R"(usage: corvana-call [--world FILE] PROGID MEMBER [ARG...]
       corvana-call [--world FILE] PROGID --script FILE|-
       corvana-call [--world FILE] --object ADSPATH MEMBER [ARG...]
       corvana-call [--world FILE] --object ADSPATH --script FILE|-
       corvana-call [--world FILE] --query TEXT

Creates an object of the class registered as PROGID and calls MEMBER on it, or,
with --script, calls one member per line of FILE (- reads standard input) on
the same object, in order.

--object ADSPATH binds the existing directory or network object at ADSPATH
("LDAP://DC1/CN=Ann,CN=Users,DC=corp,DC=test", "WinNT://CORP/ann,user") as
GetObject does, instead of creating one; its members are called the same way:
  Get s:description     Put s:description "s:Sales lead"     SetInfo

MEMBER   a member name, or #N for DISPID N (#-552).
ARG      s:TEXT, i:NUMBER (32-bit), b:true, b:false, x:HEX or null; a leading &
         passes the argument by reference with that initial value (&s:, &i:,
         &b:, &x:). x:HEX is a byte array of two hex digits per byte
         (x:ff0080; x: alone is empty).
NAME = ARG   (spaces around =) sets property NAME.
A member with no arguments reads a property or calls a method.

Script lines: empty lines are skipped, and so are lines starting with # unless
their first word is a DISPID (#N). Words are separated by blanks; double
quotes group blanks into one word ("s:two words" or s:"two words"); inside
quotes, """ stands for one quote character.

Each call prints one line:
  {"result": VALUE, "byref": [VALUES], "error": null}
  {"result": null, "byref": [VALUES], "error": {"number": N, "description": TEXT}}
byref lists the by-reference arguments after the call, in argument order; N is
the error number as a signed 32-bit integer. A byte array prints as a text of
two lowercase hex digits per byte ("ff0080").

--query TEXT runs one directory query, "<LDAP://SERVER/DN>;FILTER;ATTR,ATTR...;SCOPE"
(SCOPE base, onelevel or subtree), and prints each row as one line of JSON:
  {"ATTR": VALUE, "ATTR": [VALUES], ...}
an attribute the object does not have is null; byte arrays are lowercase hex.

--world FILE   the world to use (default: the console's world).
A call that finds the world busy (another program holds its write lock past
the busy timeout), damaged or on a full disk answers as the platform does,
often a bare false; the tool then says on standard error what failed and
counts the call as failed.
Exit status: 0 when every call succeeded, 1 when one failed, found the world
busy or the object could not be created, 2 for a usage error.
)";

// Members may show windows (an about box, a number box): with a display the
// host runs as a windowed program, without one the UI seam answers for it.
bool hasDisplay() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// When the world's store failed a call since failedBefore (a damaged world,
// a full disk), says so on standard error after the call's line: true then.
bool saidStoreFailure(quint64 failedBefore, const QString& what) {
  if (platform::world::storeFailures() == failedBefore) return false;
  out().flush();
  std::fprintf(stderr, "corvana-call: %s: the world could not do what was asked: %s\n", qPrintable(what),
               qPrintable(platform::world::lastStoreFailure()));
  return true;
}

void printLine(const QVariant& result, const QVariantList& byRef, const std::optional<com::Error>& error) {
  appendJsonLine(out().buffer(), result, byRef, error);
  out().lineDone();
}

// Runs one command on object; false when the call raised an error or found
// the world busy (its result then says nothing about what it asked).
bool run(const com::Object& object, const Command& c, bool windowed) {
  // A window waits for its user: what was printed before it is shown first.
  if (windowed) out().flush();
  QVariantList args = c.args;
  QVariant result;
  std::optional<com::Error> error;
  const quint64 busyBefore = platform::world::busyAnswers();
  const quint64 failedBefore = platform::world::storeFailures();
  try {
    if (c.assignment) object.put(c.member, args.first());
    else if (args.isEmpty()) result = object.get(c.member);
    else result = object.call(c.member, args);
  } catch (const com::Error& e) {
    error = e;
  }
  QVariantList byRef;
  for (qsizetype i = 0; i < args.size(); ++i)
    if (c.byRef[size_t(i)]) byRef << args[i];
  printLine(result, byRef, error);
  if (platform::world::busyAnswers() != busyBefore) {
    out().flush();   // the warning follows its call's line
    std::fprintf(stderr,
                 "corvana-call: %s: the world is busy: another program held its write lock past the busy timeout, so the "
                 "call could not do its work; its result above is not an answer\n",
                 qPrintable(c.member.display()));
    return false;
  }
  if (saidStoreFailure(failedBefore, c.member.display())) return false;
  return !error;
}

int runScript(const com::Object& object, const QString& path, bool windowed) {
  ScriptReader in(path);
  if (!in.isOpen()) {
    std::fprintf(stderr, "corvana-call: cannot read %s\n", qPrintable(path));
    return 2;
  }
  const auto flush = [] { out().flush(); };
  int status = 0;
  QString line;
  for (int lineNo = 1; in.next(line, flush); ++lineNo) {
    const QStringList words = splitLine(line);
    if (isComment(words)) continue;
    QString why;
    const std::optional<Command> c = parseCommand(words, why);
    if (!c) {
      out().flush();
      std::fprintf(stderr, "corvana-call: %s:%d: %s\n", qPrintable(path), lineNo, qPrintable(why));
      return 2;
    }
    if (!run(object, *c, windowed)) status = 1;
  }
  return status;
}

// Whether the command line asks for a directory query (--query, after
// --world FILE if given): a query shows no window and waits on nothing, so it
// needs no application object at all, whose start and end (a windowed
// program's most of all) cost more than many a search.
bool asksQuery(int argc, char** argv) {
  const int at = argc > 2 && qstrcmp(argv[1], "--world") == 0 ? 3 : 1;
  return at < argc && qstrcmp(argv[at], "--query") == 0;
}

int usageError(const QString& why) {
  std::fprintf(stderr, "corvana-call: %s\n%s", qPrintable(why), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  platform::runtime::ensureRuntimeFolder();
  const bool asksForQuery = asksQuery(argc, argv);
  const bool windowed = hasDisplay() && !asksForQuery;
  std::unique_ptr<QCoreApplication> app;
  QStringList args;
  if (asksForQuery) {
    // The arguments as the application object would give them.
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  } else {
    if (windowed) app.reset(platform::ui::newWindowedProgram(argc, argv));
    if (!app) app = std::make_unique<QCoreApplication>(argc, argv);
    args = app->arguments().mid(1);
  }
  if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  QString worldPath = platform::world::defaultWorldPath();
  if (args.size() >= 2 && args.first() == QLatin1String("--world")) {
    worldPath = args[1];
    args = args.mid(2);
  }
  const bool bindPath = !args.isEmpty() && args.first() == QLatin1String("--object");
  if (bindPath) args.removeFirst();
  if (args.size() < 2) return usageError(bindPath ? QStringLiteral("an ADsPath and a member are needed")
                                                  : QStringLiteral("a ProgID and a member are needed"));
  const bool query = !bindPath && args.first() == QLatin1String("--query");
  if (query && args.size() != 2) return usageError(QStringLiteral("--query takes one command text"));
  QString script;
  std::optional<Command> command;
  if (args[1] == QLatin1String("--script")) {
    if (args.size() != 3) return usageError(QStringLiteral("--script takes one file"));
    script = args[2];
  } else if (!query) {
    QString why;
    command = parseCommand(args.mid(1), why);
    if (!command) return usageError(why);
  }
  QString error;
  if (!platform::world::open(worldPath, &error)) {
    std::fprintf(stderr, "corvana-call: %s\n", qPrintable(error));
    return 2;
  }
  if (query) {
    const quint64 failedBefore = platform::world::storeFailures();
    int status = runQuery(args[1]);
    if (status == 0 && saidStoreFailure(failedBefore, QStringLiteral("--query"))) status = 1;
    out().flush();
    return status;
  }
  com::Object object;
  const quint64 failedBefore = platform::world::storeFailures();
  try {
    object = bindPath ? com::GetObject(args.first()) : com::CreateObject(args.first());
  } catch (const com::Error& e) {
    printLine(QVariant(), {}, e);
    saidStoreFailure(failedBefore, args.first());
    out().flush();
    return 1;
  }
  const int status = command ? (run(object, *command, windowed) ? 0 : 1) : runScript(object, script, windowed);
  out().flush();
  return status;
}
