/*
 * Keeps one process-wide map from a class's meta-object to its dispatch table; declaring and
 * looking up take the same lock.
 */
#include "platform/com/dispatchtable.h"

#include <QHash>
#include <QMetaObject>
#include <QMutex>

namespace platform::com {

namespace {

struct Tables {
  QMutex lock;
  QHash<const QMetaObject*, DispatchTable> byClass;
};

Tables& tables() {
  static Tables t;
  return t;
}

}  // namespace

void declareDispatchTables(std::span<const ClassDispatch> classes) {
  Tables& t = tables();
  QMutexLocker guard(&t.lock);
  // Only the span is stored, so the entries it views must outlive every lookup.
  for (const ClassDispatch& c : classes) t.byClass.insert(c.metaObject, c.table);
}

DispatchTable dispatchTable(const QMetaObject* cls) {
  Tables& t = tables();
  QMutexLocker guard(&t.lock);
  // Going from the class up to its bases makes the nearest table win.
  for (const QMetaObject* m = cls; m; m = m->superClass()) {
    const auto it = t.byClass.constFind(m);
    if (it != t.byClass.constEnd()) return *it;
  }
  return {};
}

}  // namespace platform::com
