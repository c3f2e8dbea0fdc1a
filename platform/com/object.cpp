/*
 * Forwards calls made on an object reference to the backend it shares with its copies, and
 * supplies the backend for objects of this process. The forwarding methods go through backend(),
 * so an empty reference raises E_POINTER; qobject() answers nullptr for it instead. The base
 * callRepeated and callSequence are plain loops over the virtual call and put, and they return an
 * Error beside the outcomes gathered so far rather than raise it.
 */
#include "platform/com/object.h"

#include "platform/com/dispatcher.h"
#include "platform/com/error.h"

#include <QObject>
#include <QPointer>

namespace platform::com {

namespace {

// An object of this process, called through the dispatcher.
class InProcess final : public Backend {
public:
  InProcess(QObject* object, bool owned) : object_(object), owned_(owned) {}
  ~InProcess() override {
    // The QPointer is null when the object was already destroyed elsewhere, and a parent deletes
    // its children itself; in either case deleting here would be a second delete.
    if (owned_ && object_ && !object_->parent()) delete object_.data();
  }

  QVariant call(const Member& member, QVariantList& args) override { return invoke(live(), member, args); }
  QVariant get(const Member& property) override { return getProperty(live(), property); }
  void put(const Member& property, const QVariant& value) override { putProperty(live(), property, value); }
  QObject* qobject() const override { return object_.data(); }

private:
  QObject* live() const {
    if (!object_) throw Error::of(RPC_E_DISCONNECTED);
    return object_.data();
  }
  QPointer<QObject> object_;
  bool owned_;
};

}  // namespace

Object Object::wrap(QObject* object, bool owned) {
  if (!object) return Object();
  return Object(std::make_shared<InProcess>(object, owned));
}

Backend& Object::backend() const {
  if (!d_) throw Error::of(E_POINTER);
  return *d_;
}

QVariant Object::call(const Member& member, QVariantList& args) const { return backend().call(member, args); }

QVariant Object::call(const Member& member, const QVariantList& args) const {
  // By-reference results land in this copy and are dropped with it, since the caller's args are
  // const.
  QVariantList copy = args;
  return backend().call(member, copy);
}

RepeatedCalls Backend::callRepeated(const Member& member, const QVariantList& args, int count) {
  RepeatedCalls out;
  for (int i = 0; i < count; ++i) {
    CallOutcome c{QVariant(), args};
    try {
      c.result = call(member, c.args);
    } catch (const Error& e) {
      out.failure = e;
      break;
    }
    // Read before the move below empties c. The call that answers false is still recorded: answers
    // true, true, false with a count of 10 leave three outcomes.
    const bool more = c.result.toBool();
    out.calls.push_back(std::move(c));
    if (!more) break;
  }
  return out;
}

RepeatedCalls Backend::callSequence(const std::vector<SequenceStep>& steps) {
  RepeatedCalls out;
  for (const SequenceStep& step : steps) {
    CallOutcome c{QVariant(), step.args};
    try {
      if (!step.put) c.result = call(step.member, c.args);
      else if (step.args.size() == 1) put(step.member, step.args.first());
      else throw Error::of(DISP_E_BADPARAMCOUNT);
    } catch (const Error& e) {
      // The failing step adds no outcome, so calls.size() is its index: when the third of five
      // steps fails, calls holds two.
      out.failure = e;
      break;
    }
    out.calls.push_back(std::move(c));
  }
  return out;
}

RepeatedCalls Object::callSequence(const std::vector<SequenceStep>& steps) const { return backend().callSequence(steps); }

RepeatedCalls Object::callRepeated(const Member& member, const QVariantList& args, int count) const {
  return backend().callRepeated(member, args, count);
}

QVariant Object::get(const Member& property) const { return backend().get(property); }

void Object::put(const Member& property, const QVariant& value) const { backend().put(property, value); }

QObject* Object::qobject() const { return d_ ? d_->qobject() : nullptr; }

}  // namespace platform::com
