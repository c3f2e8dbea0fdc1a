// Private to platform/adsi: what one bound object is to its provider. The
// automation classes of objects.h hold a Node and turn its numbers into
// raised errors; the LDAP and WinNT providers implement it over the world.
#pragma once

#include "platform/private.h"
#include "platform/status.h"
#include "platform/world/internal.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <vector>

namespace platform::adsi {

// The values of one attribute, in the automation model (QString, qint32,
// bool, QDateTime, QByteArray, or an object reference for large integers and
// DN-with-binary values).
using Values = QVariantList;

// A name in lower case: attribute names are ASCII, lowered here without the
// Unicode tables. A name with capitals is lowered into a buffer kept for the
// purpose (the answer holds until the next call), so that looking a property
// up allocates nothing.
inline const QString& lowerName(const QString& name) {
  static thread_local QString buffer;
  const qsizetype n = name.size();
  const QChar* in = name.constData();
  qsizetype i = 0;
  while (i < n && in[i].unicode() < 0x80 && !(in[i].unicode() >= 'A' && in[i].unicode() <= 'Z')) ++i;
  if (i == n) return name;
  buffer.resize(n);
  QChar* o = buffer.data();
  for (qsizetype k = 0; k < n; ++k) {
    const char16_t c = in[k].unicode();
    if (c >= 0x80) {
      buffer = name.toLower();
      return buffer;
    }
    o[k] = QChar(char16_t(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c));
  }
  return buffer;
}

// Attribute name (as the object spells it) -> values; names compare without case.
struct CORVANA_PLATFORM_INTERNAL_EXPORT AttrMap {
  QHash<QString, std::pair<QString, Values>> byLower;   // lower-case name -> (name, values)
  void set(const QString& name, Values v) { byLower.insert(lowerName(name), {name, std::move(v)}); }
  // (name as spelled, values), or nullptr.
  const std::pair<QString, Values>* find(const QString& name) const {
    const auto it = byLower.constFind(lowerName(name));
    return it == byLower.constEnd() ? nullptr : &*it;
  }
  void remove(const QString& name) { byLower.remove(lowerName(name)); }
  // Hands all values to out (names empty), or only the named ones.
  void select(const QStringList& names, AttrMap& out) && {
    if (names.isEmpty()) {
      out = std::move(*this);
      return;
    }
    for (const QString& n : names)
      if (const auto* v = find(n)) out.set(v->first, v->second);
  }
};

// Property-cache control codes.
enum class Control { Clear = 1, Update = 2, Append = 3, Delete = 4 };

// One pending write of the property cache, in the order it was made.
struct CORVANA_PLATFORM_INTERNAL_EXPORT Change {
  Control control;
  QString name;
  Values values;
};

// The kind of automation class a node is shown through.
enum class Kind { Object, Container, User, Group, Computer, Namespace, Service, FileService, FileShare, Session, Resource, PrintQueue };

class CORVANA_PLATFORM_INTERNAL_EXPORT Node {
public:
  virtual ~Node() = default;

  virtual Kind kind() const = 0;
  virtual QString name() const = 0;
  virtual QString className() const = 0;
  virtual QString guid() const { return QString(); }
  virtual QString adsPath() const = 0;
  virtual QString parentPath() const = 0;
  virtual QString schemaPath() const = 0;

  // Reads every attribute (names empty) or the named ones.
  virtual HRESULT load(const QStringList& names, AttrMap& out) = 0;
  // Drops whatever the node keeps of its last load.
  virtual void forgetLoad() {}
  // Writes the pending changes in order, all or none. A node made by
  // createChild is written to the store by its first commit.
  virtual HRESULT commit(const std::vector<Change>& changes) = 0;
  // True for a created object that has not been written yet.
  virtual bool isNew() const { return false; }

  // Containers. `classes` filters by class name (empty: every child).
  virtual bool isContainer() const { return false; }
  virtual HRESULT children(const QStringList& classes, std::vector<std::unique_ptr<Node>>& out);
  virtual HRESULT child(const QString& cls, const QString& relativeName, std::unique_ptr<Node>& out);
  virtual HRESULT createChild(const QString& cls, const QString& relativeName, std::unique_ptr<Node>& out);
  virtual HRESULT deleteChild(const QString& cls, const QString& relativeName);
  virtual HRESULT moveHere(const QString& sourcePath, const QString& newName, std::unique_ptr<Node>& out);

  // Users and groups: paths of the groups a user is in, of a group's members.
  virtual HRESULT groups(QStringList& paths);
  virtual HRESULT members(QStringList& paths);
  virtual HRESULT addMember(const QString& path);
  virtual HRESULT removeMember(const QString& path);
  virtual HRESULT isMember(const QString& path, bool& out);
  virtual HRESULT setPassword(const QString& password);
  virtual HRESULT changePassword(const QString& oldPassword, const QString& newPassword);

  // The attribute a typed property of the user, group or computer interface
  // reads and writes ("FullName" -> "displayName"), empty when the provider
  // has none for it.
  virtual QString attributeOf(const QString& property) const { return property; }
};

// Binds a path: S_OK and the node, or the provider's error number.
CORVANA_PLATFORM_INTERNAL_EXPORT HRESULT bind(const QString& path, std::unique_ptr<Node>& out);

}  // namespace platform::adsi

namespace platform::adsi {

// Runs body, answering the busy HRESULT when another program holds the
// world's write lock too long, the disk-full one when the world's disk is
// full, and failed when the world store fails otherwise.
template <typename F>
HRESULT guarded(F&& body, HRESULT failed = E_FAIL) {
  try {
    return body();
  } catch (const world::DbError& e) {
    return world::answerFor<HRESULT>(e, failed, world::kBusyHresult, world::kDiskFullHresult);
  }
}

// The automation object for a node: the class its kind is shown through.
// The caller owns it.
CORVANA_PLATFORM_INTERNAL_EXPORT QObject* newAdsObject(std::unique_ptr<Node> node);

// The description of a directory error number, for raised errors.
CORVANA_PLATFORM_INTERNAL_EXPORT QString describeError(HRESULT number);

}  // namespace platform::adsi
