#include "platform/com/dispatcher.h"

#include "platform/com/dispatch.h"
#include "platform/com/error.h"
#include "platform/com/object.h"
#include "platform/com/variant.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>

#include <QHash>

#include <mutex>
#include <vector>

namespace platform::com {

namespace {

QString sourceOf(const QObject* object) { return QString::fromLatin1(object->metaObject()->className()); }

[[noreturn]] void raise(const QObject* object, HRESULT number, const QString& detail) {
  throw Error::with(number, describe(number) + QStringLiteral(": ") + detail, sourceOf(object));
}

// The member's name; a DISPID is looked up in the class's dispatch table.
QString memberName(const QObject* object, const Member& member) {
  if (!member.byDispid) return member.name;
  for (const DispatchEntry& e : dispatchTable(object->metaObject()))
    if (e.dispid == member.dispid) return QString::fromLatin1(e.member);
  raise(object, DISP_E_MEMBERNOTFOUND, member.display());
}

bool sameName(const QByteArray& a, const QString& b) { return QString::fromLatin1(a).compare(b, Qt::CaseInsensitive) == 0; }

// The public methods and slots of a class by lower-case name, built once per
// class: late-bound callers look members up on every call.
const std::vector<QMetaMethod>& methodsNamed(const QMetaObject* mo, const QString& name) {
  using Index = QHash<QString, std::vector<QMetaMethod>>;
  static std::mutex mutex;
  static QHash<const QMetaObject*, Index> classes;
  static const std::vector<QMetaMethod> none;
  const std::lock_guard<std::mutex> lock(mutex);
  auto cls = classes.find(mo);
  if (cls == classes.end()) {
    Index index;
    for (int i = 0; i < mo->methodCount(); ++i) {
      const QMetaMethod m = mo->method(i);
      const bool callable = m.methodType() == QMetaMethod::Method || m.methodType() == QMetaMethod::Slot;
      if (callable && m.access() == QMetaMethod::Public) index[QString::fromLatin1(m.name()).toLower()].push_back(m);
    }
    cls = classes.insert(mo, index);
  }
  const auto it = cls->constFind(name.toLower());
  return it == cls->constEnd() ? none : *it;
}

QMetaProperty propertyNamed(const QMetaObject* mo, const QString& name) {
  for (int i = 0; i < mo->propertyCount(); ++i)
    if (sameName(QByteArray(mo->property(i).name()), name)) return mo->property(i);
  return {};
}

[[noreturn]] void unknown(const QObject* object, const Member& member) {
  // A DISPID that the table names but the class lacks is a missing member.
  raise(object, member.byDispid ? DISP_E_MEMBERNOTFOUND : DISP_E_UNKNOWNNAME, member.display());
}

// Values leave the dispatcher in the automation model: QObject pointers
// become object references (a parentless object is handed to the caller).
QVariant toModel(const QVariant& value) {
  if (!(value.metaType().flags() & QMetaType::PointerToQObject)) return value;
  QObject* o = *static_cast<QObject* const*>(value.constData());
  return QVariant::fromValue(o ? Object::wrap(o, o->parent() == nullptr) : Object());
}

bool isByReference(const QMetaMethod& m, int i) { return m.parameterTypeName(i).endsWith('&'); }

// The meta-object system records no type for non-const reference parameters:
// such a parameter's type is found by its name.
QMetaType parameterType(const QMetaMethod& m, int i) {
  const QMetaType recorded = m.parameterMetaType(i);
  if (recorded.isValid() || !isByReference(m, i)) return recorded;
  return QMetaType::fromName(m.parameterTypeName(i).chopped(1));
}

QVariant callMethod(QObject* object, const QMetaMethod& method, QVariantList& args) {
  const int n = method.parameterCount();
  const QString name = QString::fromLatin1(method.name());
  std::vector<QVariant> cells(static_cast<size_t>(n));
  std::vector<void*> argv(size_t(n) + 1, nullptr);
  for (int i = 0; i < n; ++i) {
    const QMetaType type = parameterType(method, i);
    const Kind want = kindOf(type);
    const Kind have = kindOf(args[i]);
    const QString where = QStringLiteral("%1, argument %2").arg(name).arg(i + 1);
    if (!type.isValid() || want == Kind::Other) raise(object, DISP_E_TYPEMISMATCH, where);
    // A by-reference argument is the caller's variable: it must already hold
    // the parameter's kind of value (or nothing yet).
    // The interface's 16-bit Boolean is a 16-bit integer: a Boolean variable fits it.
    const bool booleanAsShort = have == Kind::Boolean && type.id() == QMetaType::Short;
    if (isByReference(method, i) && want != Kind::Variant && have != Kind::Empty && have != want && !booleanAsShort)
      raise(object, DISP_E_TYPEMISMATCH, where);
    const HRESULT hr = coerce(args[i], type, cells[size_t(i)]);
    if (hr != S_OK) raise(object, hr, where);
    argv[size_t(i) + 1] = want == Kind::Variant ? static_cast<void*>(&cells[size_t(i)]) : cells[size_t(i)].data();
  }
  const QMetaType returnType = method.returnMetaType();
  QVariant result;
  if (returnType.id() == QMetaType::QVariant) argv[0] = &result;
  else if (returnType.isValid() && returnType.id() != QMetaType::Void) {
    result = QVariant(returnType);
    argv[0] = result.data();
  }
  QMetaObject::metacall(object, QMetaObject::InvokeMetaMethod, method.methodIndex(), argv.data());
  for (int i = 0; i < n; ++i)
    if (isByReference(method, i)) args[i] = toModel(cells[size_t(i)]);
  return toModel(result);
}

}  // namespace

QVariant invoke(QObject* object, const Member& member, QVariantList& args) {
  const QString name = memberName(object, member);
  const QMetaObject* mo = object->metaObject();
  const std::vector<QMetaMethod>& methods = methodsNamed(mo, name);
  for (const QMetaMethod& m : methods)
    if (m.parameterCount() == args.size()) return callMethod(object, m, args);
  if (!methods.empty()) raise(object, DISP_E_BADPARAMCOUNT, member.display());
  const QMetaProperty p = propertyNamed(mo, name);
  if (!p.isValid()) unknown(object, member);
  if (!args.isEmpty()) raise(object, DISP_E_BADPARAMCOUNT, member.display());
  return toModel(p.read(object));
}

QVariant getProperty(QObject* object, const Member& property) {
  const QString name = memberName(object, property);
  const QMetaProperty p = propertyNamed(object->metaObject(), name);
  if (p.isValid()) return toModel(p.read(object));
  QVariantList none;
  return invoke(object, property, none);
}

void putProperty(QObject* object, const Member& property, const QVariant& value) {
  const QString name = memberName(object, property);
  const QMetaProperty p = propertyNamed(object->metaObject(), name);
  if (!p.isValid()) {
    if (methodsNamed(object->metaObject(), name).empty()) unknown(object, property);
    raise(object, DISP_E_MEMBERNOTFOUND, property.display());
  }
  if (!p.isWritable()) raise(object, DISP_E_MEMBERNOTFOUND, property.display());
  QVariant converted;
  const HRESULT hr = coerce(value, p.metaType(), converted);
  if (hr != S_OK) raise(object, hr, property.display());
  p.write(object, converted);
}

}  // namespace platform::com
