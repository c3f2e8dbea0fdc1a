/*
 * Answers the requests of one client on the one object it created. Request() decodes the bytes,
 * runs the operation on object_ and encodes the reply; an Error raised on the way becomes a
 * failure reply instead of leaving the slot. RequestByFile() does the same work and only changes
 * how the answer travels. A Create must come first, and a Release ends the exchange by emitting
 * released().
 */
#include "platform/com/localserver/endpoint_p.h"

#include "platform/com/error.h"
#include "platform/com/localserver/lifetime_p.h"
#include "platform/com/localserver/protocol_p.h"
#include "platform/world/internal.h"
#include "platform/world/world.h"

#include <algorithm>
#include <sys/mman.h>
#include <unistd.h>
#include <optional>

namespace platform::com {

namespace {

protocol::Reply failure(const Error& e) {
  protocol::Reply r;
  r.number = e.number;
  r.source = e.source;
  r.description = e.description.isEmpty() ? describe(e.number) : e.description;
  return r;
}

// The steps of a sequence as the client sent them; a malformed one is refused.
std::vector<SequenceStep> stepsOf(const QVariantList& args) {
  // Unlike a repeat count, which is clamped, a sequence that is too long is refused whole: 10000
  // steps pass, 10001 do not.
  if (args.size() > protocol::kMaxRepeatedCalls) throw Error::of(DISP_E_BADPARAMCOUNT);
  std::vector<SequenceStep> steps;
  steps.reserve(size_t(args.size()));
  for (const QVariant& a : args) {
    const QVariantList step = a.toList();
    // The types are checked explicitly because toList() gives an empty list for a value that is
    // not one, which would pass for a step without arguments.
    if (a.metaType().id() != QMetaType::QVariantList || step.size() != 3 || step[2].metaType().id() != QMetaType::QVariantList)
      throw Error::with(E_INVALIDARG, QStringLiteral("Malformed request"));
    steps.push_back({step[0].toString(), step[2].toList(), step[1].toBool()});
  }
  return steps;
}

}  // namespace

QByteArray Endpoint::Request(const QByteArray& data) {
  protocol::Request request;
  protocol::Reply reply;
  if (!protocol::decode(data, request)) return protocol::encode(failure(Error::with(E_INVALIDARG, QStringLiteral("Malformed request"))));
  try {
    switch (request.op) {
      case protocol::Op::Create: {
        // An endpoint holds one object, so a second Create fails while the first is still there.
        if (object_) throw Error::of(E_UNEXPECTED);
        QObject* created = createInstance(classes_, request.clsid);
        if (!created) throw Error::with(REGDB_E_CLASSNOTREG, describe(REGDB_E_CLASSNOTREG) + QStringLiteral(": ") + request.clsid);
        object_ = Object::wrap(created, true);
        break;
      }
      case protocol::Op::Call:
        reply.result = object_.call(request.member, request.args);
        // Sent back after the call so that changes made to the arguments reach the client.
        reply.args = request.args;
        break;
      case protocol::Op::CallRepeated:
      case protocol::Op::CallSequence: {
        std::vector<SequenceStep> steps;
        int count = 0;
        if (request.op == protocol::Op::CallRepeated) {
          if (request.args.isEmpty()) throw Error::of(DISP_E_BADPARAMCOUNT);
          // Taking the count off leaves just the arguments of the call in request.args.
          count = std::clamp(request.args.takeFirst().toInt(), 0, protocol::kMaxRepeatedCalls);
        } else {
          steps = stepsOf(request.args);
        }
        // The calls of one exchange read the world as one snapshot: one round
        // of file locking for all of them instead of one per read.
        std::optional<world::Snapshot> snapshot;
        // A server started without a world has none to snapshot. If a call throws, leaving the
        // scope ends the snapshot too.
        if (world::isOpen()) snapshot.emplace();
        RepeatedCalls made = request.op == protocol::Op::CallRepeated ? object_.callRepeated(request.member, request.args, count)
                                                                      : object_.callSequence(steps);
        snapshot.reset();
        QVariantList calls;
        calls.reserve(qsizetype(made.calls.size()));
        for (CallOutcome& c : made.calls) calls.append(QVariant(QVariantList{c.result} + c.args));
        // This replaces the whole reply, so the outcomes must be stored after it or they would be
        // lost.
        if (made.failure) reply = failure(*made.failure);
        reply.result = calls;
        break;
      }
      case protocol::Op::Get: reply.result = object_.get(request.member); break;
      case protocol::Op::Put:
        if (request.args.size() != 1) throw Error::of(DISP_E_BADPARAMCOUNT);
        object_.put(request.member, request.args.first());
        break;
      case protocol::Op::Release:
        object_.release();
        // Asked after the release, since the object's end may itself drop a hold.
        reply.result = lifetime::held();   // the client leaves a held process running
        emit released();
        break;
    }
  } catch (const Error& e) {
    reply = failure(e);
  }
  const QByteArray answer = protocol::encode(reply);
  // An empty encoding means a value could not cross. The operation has already taken effect by
  // then; only its answer is replaced by an error.
  if (!answer.isEmpty()) return answer;
  return protocol::encode(failure(Error::with(DISP_E_TYPEMISMATCH, QStringLiteral("An object reference cannot be returned to another process"))));
}

QDBusUnixFileDescriptor Endpoint::RequestByFile(const QByteArray& data) {
  const QByteArray answer = Request(data);
  const int fd = ::memfd_create("corvana-answer", MFD_CLOEXEC);
  if (fd < 0) return {};
  for (qsizetype done = 0; done < answer.size();) {
    // A write may take fewer bytes than offered, so it continues from where the last one stopped.
    const ssize_t n = ::write(fd, answer.constData() + done, size_t(answer.size() - done));
    if (n <= 0) {
      ::close(fd);
      return {};
    }
    done += n;
  }
  QDBusUnixFileDescriptor file(fd);   // takes a copy of the descriptor
  ::close(fd);
  return file;
}

}  // namespace platform::com
