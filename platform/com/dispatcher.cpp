#include "platform/com/dispatcher.h"

#include "platform/com/dispatchtable.h"
#include "platform/com/error.h"
#include "platform/com/object.h"
#include "platform/com/variant.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>

#include <QHash>
#include <QVarLengthArray>

#include <mutex>
#include <unordered_map>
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

bool isByReference(const QMetaMethod& m, int i) { return m.parameterTypeName(i).endsWith('&'); }

// The meta-object system records no type for non-const reference parameters:
// such a parameter's type is found by its name.
QMetaType parameterType(const QMetaMethod& m, int i) {
  const QMetaType recorded = m.parameterMetaType(i);
  if (recorded.isValid() || !isByReference(m, i)) return recorded;
  return QMetaType::fromName(m.parameterTypeName(i).chopped(1));
}

// A method with its parameters resolved once, when its class is first called.
struct Parameter {
  QMetaType type;
  Kind kind;
  bool byReference;
};
struct Method {
  explicit Method(const QMetaMethod& m) : meta(m) {
    for (int i = 0; i < m.parameterCount(); ++i) {
      const QMetaType type = parameterType(m, i);
      params.push_back({type, kindOf(type), isByReference(m, i)});
    }
  }
  QMetaMethod meta;
  std::vector<Parameter> params;
};

// A class's members by lower-case name, built once per class, and the
// spellings callers have used with the entry each names (or none): late-bound
// callers look members up on every call, mostly by the same few spellings.
// The lower-case table never changes once built, so its entries stay put.
template <typename Entry>
struct MemberIndex {
  QHash<QString, Entry> byLowerCase;
  QHash<QString, const Entry*> bySpelling;
};

constexpr qsizetype kSpellingsKept = 1024;

template <typename Entry, typename Build>
const Entry* lookUp(const QMetaObject* mo, const QString& name, Build build) {
  static std::mutex mutex;
  static std::unordered_map<const QMetaObject*, MemberIndex<Entry>> classes;
  const std::lock_guard<std::mutex> lock(mutex);
  auto cls = classes.find(mo);
  if (cls == classes.end()) cls = classes.emplace(mo, MemberIndex<Entry>{build(mo), {}}).first;
  MemberIndex<Entry>& index = cls->second;
  if (const auto seen = index.bySpelling.constFind(name); seen != index.bySpelling.constEnd()) return *seen;
  const auto it = index.byLowerCase.constFind(name.toLower());
  const Entry* found = it == index.byLowerCase.constEnd() ? nullptr : &*it;
  if (index.bySpelling.size() < kSpellingsKept) index.bySpelling.insert(name, found);
  return found;
}

// The public methods and slots of a class by name, without regard to case.
const std::vector<Method>& methodsNamed(const QMetaObject* mo, const QString& name) {
  static const std::vector<Method> none;
  const std::vector<Method>* methods = lookUp<std::vector<Method>>(mo, name, [](const QMetaObject* c) {
    QHash<QString, std::vector<Method>> built;
    for (int i = 0; i < c->methodCount(); ++i) {
      const QMetaMethod m = c->method(i);
      const bool callable = m.methodType() == QMetaMethod::Method || m.methodType() == QMetaMethod::Slot;
      if (callable && m.access() == QMetaMethod::Public) built[QString::fromLatin1(m.name()).toLower()].emplace_back(m);
    }
    return built;
  });
  return methods ? *methods : none;
}

// The property of a class by name, without regard to case; the first of its
// properties when two names differ only in case.
QMetaProperty propertyNamed(const QMetaObject* mo, const QString& name) {
  const QMetaProperty* p = lookUp<QMetaProperty>(mo, name, [](const QMetaObject* c) {
    QHash<QString, QMetaProperty> built;
    for (int i = 0; i < c->propertyCount(); ++i) {
      const QString key = QString::fromLatin1(c->property(i).name()).toLower();
      if (!built.contains(key)) built.insert(key, c->property(i));
    }
    return built;
  });
  return p ? *p : QMetaProperty();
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

QVariant callMethod(QObject* object, const Method& method, QVariantList& args) {
  const size_t n = method.params.size();
  QVarLengthArray<QVariant, 12> cells(static_cast<qsizetype>(n));
  QVarLengthArray<void*, 13> argv(qsizetype(n + 1), nullptr);
  for (size_t i = 0; i < n; ++i) {
    const Parameter& param = method.params[i];
    const Kind want = param.kind;
    const Kind have = kindOf(args[qsizetype(i)]);
    const auto where = [&] { return QStringLiteral("%1, argument %2").arg(QString::fromLatin1(method.meta.name())).arg(i + 1); };
    if (!param.type.isValid() || want == Kind::Other) raise(object, DISP_E_TYPEMISMATCH, where());
    // A by-reference argument is the caller's variable: it must already hold
    // the parameter's kind of value (or nothing yet).
    // The interface's 16-bit Boolean is a 16-bit integer: a Boolean variable fits it.
    const bool booleanAsShort = have == Kind::Boolean && param.type.id() == QMetaType::Short;
    if (param.byReference && want != Kind::Variant && have != Kind::Empty && have != want && !booleanAsShort)
      raise(object, DISP_E_TYPEMISMATCH, where());
    const HRESULT hr = coerce(args[qsizetype(i)], param.type, cells[i]);
    if (hr != S_OK) raise(object, hr, where());
    argv[i + 1] = want == Kind::Variant ? static_cast<void*>(&cells[i]) : cells[i].data();
  }
  const QMetaType returnType = method.meta.returnMetaType();
  QVariant result;
  if (returnType.id() == QMetaType::QVariant) argv[0] = &result;
  else if (returnType.isValid() && returnType.id() != QMetaType::Void) {
    result = QVariant(returnType);
    argv[0] = result.data();
  }
  QMetaObject::metacall(object, QMetaObject::InvokeMetaMethod, method.meta.methodIndex(), argv.data());
  for (size_t i = 0; i < n; ++i)
    if (method.params[i].byReference) args[qsizetype(i)] = toModel(cells[i]);
  return toModel(result);
}

}  // namespace

QVariant invoke(QObject* object, const Member& member, QVariantList& args) {
  const QString name = memberName(object, member);
  const QMetaObject* mo = object->metaObject();
  const std::vector<Method>& methods = methodsNamed(mo, name);
  for (const Method& m : methods)
    if (qsizetype(m.params.size()) == args.size()) return callMethod(object, m, args);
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
