/*
 * Starts a server executable as a child process and drives the one object it holds over a private
 * D-Bus socket. Remote's constructor checks and starts the program, waits for its ready line,
 * connects, then asks for the object. Later operations become protocol requests that pass through
 * send(), which blocks for the answer and raises an error reply unless told not to. Destruction
 * releases the object first, then drops the connection, then closes the pipe that the server
 * watches. A static initialiser at the end installs createRemote as the platform's client.
 */
#include "platform/com/localserver/client_p.h"

#include "platform/com/error.h"
#include "platform/com/loader.h"
#include "platform/com/localserver/protocol_p.h"
#include "platform/world/world.h"

#include <QAtomicInt>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QDBusUnixFileDescriptor>

#include <algorithm>
#include <memory>
#include <unistd.h>

namespace platform::com {

namespace {

// Applied twice in a row, to the process start and then to the ready line, so a start can take up
// to 40 seconds before it fails.
constexpr int kStartTimeoutMs = 20000;
constexpr int kCallTimeoutMs = 10 * 60 * 1000;
constexpr int kExitTimeoutMs = 5000;

// A D-Bus address value: bytes outside the plain set are %-escaped.
QString addressValue(const QString& text) {
  QString out;
  for (const char c : text.toUtf8()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '/' || c == '.' || c == '\\' || c == '*';
    // The cast to uchar keeps bytes above 0x7f from turning negative. A space (32) becomes "%20",
    // since arg() replaces only the "%1" and leaves the first percent sign.
    out += plain ? QString(QLatin1Char(c)) : QStringLiteral("%%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
  }
  return out;
}

QString runtimeBase() {
  const QString xdg = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
  return !xdg.isEmpty() && QFileInfo(xdg).isDir() ? xdg : QDir::tempPath();
}

// The whole of a file handed over by its descriptor; empty when it cannot be read.
QByteArray fileContents(const QDBusUnixFileDescriptor& file) {
  if (!file.isValid()) return {};
  const int fd = file.fileDescriptor();
  const off_t size = ::lseek(fd, 0, SEEK_END);
  // Also taken when lseek fails with -1, as it does for a descriptor that cannot seek.
  if (size <= 0) return {};
  QByteArray out(qsizetype(size), Qt::Uninitialized);
  for (qsizetype done = 0; done < out.size();) {
    // pread takes its own offset, so the seek to the end above does not matter. It may return
    // fewer bytes than asked, hence the loop; reaching the end early counts as failure, not as a
    // shorter file.
    const ssize_t n = ::pread(fd, out.data() + done, size_t(out.size() - done), off_t(done));
    if (n <= 0) return {};
    done += n;
  }
  return out;
}

// A server whose object still has work after the release ends by itself.
// Its QProcess is kept until then, since deleting it would kill the server,
// and is never deleted while the server runs: when this program ends first,
// the server goes on. The list keeps them reachable until they end.
void leaveRunning(QProcess* process) {
  static auto* running = new QList<QProcess*>;
  running->append(process);
  QObject::connect(process, &QProcess::finished, process, [process] {
    running->removeOne(process);
    // Deleted later because the process object is still emitting the signal that runs this
    // handler.
    process->deleteLater();
  });
}

// One object in one server process.
class Remote final : public Backend {
public:
  Remote(const QString& clsid, const QString& executable) : source_(QFileInfo(executable).fileName()) {
    start(executable);
    protocol::Request create;
    create.op = protocol::Op::Create;
    create.clsid = clsid;
    try {
      send(create);
    } catch (const Error&) {
      // The destructor does not run when a constructor throws, so the named connection must be
      // dropped here. The members are still destroyed, and destroying the QProcess ends the
      // server.
      QDBusConnection::disconnectFromPeer(connectionName_);
      throw;
    }
  }

  ~Remote() override {
    bool held = false;
    if (connected()) {
      protocol::Request release;
      release.op = protocol::Op::Release;
      try {
        // True when something in the server holds its process beyond the release. It stays false
        // when the server is unreachable, so the normal wait and kill below apply.
        held = send(release).result.toBool();
      } catch (const Error&) {
        // The server is gone already; nothing is left to release.
      }
    }
    QDBusConnection::disconnectFromPeer(connectionName_);
    process_->closeWriteChannel();   // a server also ends when its client's pipe closes
    if (held) {
      leaveRunning(process_.release());
      return;
    }
    // The server gets five seconds to end by itself, then is killed; the second wait collects the
    // killed process before the QProcess is destroyed.
    if (!process_->waitForFinished(kExitTimeoutMs)) process_->kill();
    process_->waitForFinished(kExitTimeoutMs);
  }

  QVariant call(const Member& member, QVariantList& args) override {
    protocol::Request r;
    r.op = protocol::Op::Call;
    r.member = member;
    r.args = args;
    protocol::Reply reply = send(r);
    // Brings back arguments the call changed. If the server returns a different number of them,
    // the caller's list stays as it was.
    if (reply.args.size() == args.size()) args = reply.args;
    return reply.result;
  }

  RepeatedCalls callRepeated(const Member& member, const QVariantList& args, int count) override {
    protocol::Request r;
    r.op = protocol::Op::CallRepeated;
    r.member = member;
    // The count travels as the first argument: three calls with (a, b) are sent as (3, a, b), and
    // the server takes the 3 off again. Counts outside 0 to 10000 are clamped, not refused.
    r.args = QVariantList{std::clamp(count, 0, protocol::kMaxRepeatedCalls)} + args;
    // Errors are not raised here, so when the third call fails the outcomes of the first two still
    // reach the caller, next to the failure.
    return outcomes(send(r, false), [&](size_t) -> const QVariantList& { return args; });
  }

  RepeatedCalls callSequence(const std::vector<SequenceStep>& steps) override {
    protocol::Request r;
    r.op = protocol::Op::CallSequence;
    // Each step is wrapped in a QVariant so that it is appended as one nested list instead of
    // being spliced into r.args. The order of member, put flag and arguments is the one the server
    // unpacks.
    for (const SequenceStep& s : steps) r.args.append(QVariant(QVariantList{s.member, s.put, QVariant(s.args)}));
    return outcomes(send(r, false), [&](size_t i) -> const QVariantList& {
      // An answer with more outcomes than there were steps would index past the end of steps.
      if (i >= steps.size()) fail(RPC_E_DISCONNECTED, QStringLiteral("the server's answer is malformed"));
      return steps[i].args;
    });
  }

  QVariant get(const Member& property) override {
    protocol::Request r;
    r.op = protocol::Op::Get;
    r.member = property;
    return send(r).result;
  }

  void put(const Member& property, const QVariant& value) override {
    protocol::Request r;
    r.op = protocol::Op::Put;
    r.member = property;
    r.args = {value};
    send(r);
  }

  QObject* qobject() const override { return nullptr; }

private:
  // The calls a repeated call or a sequence made, from the server's reply;
  // argsOf(i) gives the arguments call i was made with.
  template <typename ArgsOf>
  RepeatedCalls outcomes(const protocol::Reply& reply, ArgsOf argsOf) const {
    RepeatedCalls out;
    const QVariantList calls = reply.result.toList();
    out.calls.reserve(size_t(calls.size()));
    for (const QVariant& call : calls) {
      QVariantList values = call.toList();
      if (values.isEmpty()) fail(RPC_E_DISCONNECTED, QStringLiteral("the server's answer is malformed"));
      const QVariant result = values.takeFirst();
      // The outcome is pushed after this line, so the current size is the index of the call being
      // read. An entry (7, a, b) gives result 7 and arguments (a, b); if the count differs from
      // what was sent, the sent arguments stand in.
      const QVariantList& args = argsOf(out.calls.size());
      out.calls.push_back({result, values.size() == args.size() ? values : args});
    }
    if (reply.number != S_OK) out.failure = Error{reply.number, reply.source, reply.description};
    return out;
  }

  [[noreturn]] void fail(HRESULT number, const QString& why) const {
    throw Error::with(number, describe(number) + QStringLiteral(": ") + why, source_);
  }

  void start(const QString& executable) {
    if (!dir_.isValid()) fail(CO_E_SERVER_EXEC_FAILURE, QStringLiteral("no private runtime folder"));
    // Symbolic links are resolved before the folder check, and the resolved path is the one
    // started, so the check and the start concern the same file.
    const QString program = QFileInfo(executable).canonicalFilePath();
    if (program.isEmpty()) fail(CO_E_SERVER_EXEC_FAILURE, QStringLiteral("%1: no such executable").arg(executable));
    if (!isInProgramFolder(program))
      fail(E_ACCESSDENIED, QStringLiteral("%1 is not inside the program folder (%2)").arg(executable, programFolders().join(QStringLiteral(", "))));
    const QString address = QStringLiteral("unix:path=") + addressValue(dir_.filePath(QStringLiteral("s")));
    process_->setProgram(program);
    process_->setArguments(localServerArguments(address, world::currentPath()));
    // Standard error goes straight to this program's own, while standard output stays a pipe
    // because the ready line is read from it.
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->start();
    if (!process_->waitForStarted(kStartTimeoutMs)) fail(CO_E_SERVER_EXEC_FAILURE, process_->errorString());
    // The server prints its line only after it listens, so connecting earlier could find no
    // socket.
    waitUntilReady();
    process_->closeReadChannel(QProcess::StandardOutput);
    static QAtomicInt counter;
    // Qt keeps connections by name for the whole process, so each Remote needs its own: the first
    // is corvana-automation-0, the next corvana-automation-1.
    connectionName_ = QStringLiteral("corvana-automation-%1").arg(counter.fetchAndAddRelaxed(1));
    QDBusConnection c = QDBusConnection::connectToPeer(address, connectionName_);
    if (!c.isConnected()) fail(CO_E_SERVER_EXEC_FAILURE, c.lastError().message());
  }

  void waitUntilReady() {
    const QDeadlineTimer deadline(kStartTimeoutMs);
    for (;;) {
      // Buffered lines are used up before the state is looked at, and lines other than the ready
      // line are skipped.
      while (process_->canReadLine())
        if (process_->readLine().trimmed() == protocol::kReadyLine) return;
      if (process_->state() != QProcess::Running)
        fail(CO_E_SERVER_EXEC_FAILURE, QStringLiteral("the server ended before it was ready"));
      if (deadline.hasExpired()) fail(CO_E_SERVER_EXEC_FAILURE, QStringLiteral("the server did not answer"));
      // Waits at least 1 ms, so a deadline that passes just after the check still gives a short
      // wait, and the next round reports it.
      process_->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
  }

  bool connected() const {
    // Both can fail separately: the process may have ended, or the connection may have dropped
    // while it still runs.
    return process_->state() == QProcess::Running && QDBusConnection(connectionName_).isConnected();
  }

  // A reply that reports an error raises it unless raising is false.
  protocol::Reply send(const protocol::Request& request, bool raising = true) {
    if (!connected()) fail(RPC_E_DISCONNECTED, QStringLiteral("the server has ended"));
    const QByteArray data = protocol::encode(request);
    if (data.isEmpty()) fail(DISP_E_TYPEMISMATCH, QStringLiteral("an object reference cannot be passed to another process"));
    // A repeated call's answer is large: it comes as a file in memory where
    // the connection can pass one.
    const QDBusConnection connection(connectionName_);
    // Without descriptor passing these two operations fall back to the plain method, whose reply
    // has the same encoding.
    const bool byFile = (request.op == protocol::Op::CallRepeated || request.op == protocol::Op::CallSequence) &&
                        (connection.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing);
    // The service name is empty because a peer-to-peer connection has no bus to route by name.
    QDBusMessage call = QDBusMessage::createMethodCall(QString(), QString::fromLatin1(protocol::kPath), QString::fromLatin1(protocol::kInterface),
                                                       QString::fromLatin1(byFile ? protocol::kMethodByFile : protocol::kMethod));
    call << data;
    // Blocks the calling thread for up to ten minutes. A timeout arrives as an error message and
    // is reported below as a disconnection, even if the server is still working.
    const QDBusMessage answer = connection.call(call, QDBus::Block, kCallTimeoutMs);
    if (answer.type() != QDBusMessage::ReplyMessage) fail(RPC_E_DISCONNECTED, answer.errorMessage());
    const QByteArray encoded = byFile ? fileContents(answer.arguments().value(0).value<QDBusUnixFileDescriptor>())
                                      : answer.arguments().value(0).toByteArray();
    protocol::Reply reply;
    if (!protocol::decode(encoded, reply)) fail(RPC_E_DISCONNECTED, QStringLiteral("the server's answer is malformed"));
    if (raising && reply.number != S_OK) throw Error{reply.number, reply.source, reply.description};
    return reply;
  }

  QString source_;
  // Declared before process_ and therefore destroyed after it. When the server is left running,
  // the folder with its socket goes away anyway, as the connection is closed by then.
  QTemporaryDir dir_{runtimeBase() + QStringLiteral("/corvana-automation-XXXXXX")};
  std::unique_ptr<QProcess> process_ = std::make_unique<QProcess>();
  QString connectionName_;
};

}  // namespace

QStringList localServerArguments(const QString& listenAddress, const QString& worldPath) {
  QStringList args{QStringLiteral("--embedding"), QStringLiteral("--listen"), listenAddress};
  // The option is left out when no world is open here, and the server then opens none.
  if (!worldPath.isEmpty()) args << QStringLiteral("--world") << worldPath;
  return args;
}

namespace {

Object createRemote(const QString& clsid, const QString& executable) {
  return Object(std::make_shared<Remote>(clsid, executable));
}

// Loading this library lets the platform start local servers.
const bool installed = [] {
  installLocalServerClient(&createRemote);
  return true;
}();

}  // namespace

}  // namespace platform::com
