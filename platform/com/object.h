// An automation object as its callers hold it: a counted reference. Copies
// share the object; when the last reference goes the object is released (an
// in-process object is deleted unless a parent owns it; a local server's
// object is released in the server, which then ends).
#pragma once

#include "platform/export.h"
#include "platform/com/error.h"
#include "platform/com/member.h"

#include <QMetaType>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace platform::com {

// One call of a repeated call: its result and its arguments after it.
struct CORVANA_PLATFORM_EXPORT CallOutcome {
  QVariant result;
  QVariantList args;
};

// The calls a repeated call made, in order, and the error of the call that
// failed and ended it, if one did.
struct CORVANA_PLATFORM_EXPORT RepeatedCalls {
  std::vector<CallOutcome> calls;
  std::optional<Error> failure;
};

// One step of a sequence: a method called with its arguments, or (put) a
// property written with the one value in args.
struct CORVANA_PLATFORM_EXPORT SequenceStep {
  QString member;
  QVariantList args;
  bool put = false;
};

// What one object reference talks to: an object in this process or in a
// local server. Failures raise com::Error.
class CORVANA_PLATFORM_EXPORT Backend {
public:
  virtual ~Backend() = default;
  virtual QVariant call(const Member& member, QVariantList& args) = 0;
  // Calls member up to count times, each time with args as given, and stops
  // after a call whose result is false or that fails. A local server makes
  // all the calls in one exchange.
  virtual RepeatedCalls callRepeated(const Member& member, const QVariantList& args, int count);
  // Makes the steps in order and stops after the first that fails; the
  // outcomes are those of the steps made (a put's result is empty). A local
  // server makes them all in one exchange.
  virtual RepeatedCalls callSequence(const std::vector<SequenceStep>& steps);
  virtual QVariant get(const Member& property) = 0;
  virtual void put(const Member& property, const QVariant& value) = 0;
  // The QObject of an in-process object; nullptr for a remote one.
  virtual QObject* qobject() const = 0;
};

class CORVANA_PLATFORM_EXPORT Object {
public:
  Object() = default;
  explicit Object(std::shared_ptr<Backend> backend) : d_(std::move(backend)) {}

  // A reference to an object of this process. With owned, the object is
  // deleted with the last reference (unless it has a parent by then).
  static Object wrap(QObject* object, bool owned);

  bool isNull() const { return !d_; }
  explicit operator bool() const { return bool(d_); }

  // Calls a method (by name or DISPID) with args; by-reference arguments
  // are written back into args. A name that is a property with no arguments
  // reads the property. Raises com::Error.
  QVariant call(const Member& member, QVariantList& args) const;
  QVariant call(const Member& member, const QVariantList& args = {}) const;
  // A reader's loop of calls (a next-record method called until it answers
  // false) in one go: see Backend::callRepeated.
  RepeatedCalls callRepeated(const Member& member, const QVariantList& args, int count) const;
  // Calls and property writes of different members in one go: see Backend::callSequence.
  RepeatedCalls callSequence(const std::vector<SequenceStep>& steps) const;
  QVariant get(const Member& property) const;
  void put(const Member& property, const QVariant& value) const;

  // The in-process QObject, or nullptr (remote object or no object).
  QObject* qobject() const;
  // Drops this reference now (as setting the variable to Nothing does).
  void release() { d_.reset(); }

  bool operator==(const Object& other) const { return d_ == other.d_; }

private:
  Backend& backend() const;
  std::shared_ptr<Backend> d_;
};

}  // namespace platform::com

Q_DECLARE_METATYPE(platform::com::Object)
