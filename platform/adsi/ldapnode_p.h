// Private to platform/adsi: the LDAP provider's objects over the directory
// tree of the world.
#pragma once

#include "platform/private.h"
#include "platform/adsi/adspath.h"
#include "platform/adsi/dirstore_p.h"
#include "platform/adsi/node_p.h"

namespace platform::adsi {

// Binds an LDAP path (already parsed).
CORVANA_PLATFORM_INTERNAL_EXPORT HRESULT bindLdap(const AdsPath& path, std::unique_ptr<Node>& out);

// Reaches the directory's controller for an LDAP call (recorded as "ldap"):
// S_OK, the server-not-operational result for a computer that is not there,
// or the reach's own failure as a result.
HRESULT reachDirectory(const dirstore::Server& directory);

class CORVANA_PLATFORM_INTERNAL_EXPORT LdapNode final : public Node {
public:
  // An object of the tree.
  LdapNode(QString server, dirstore::Server directory, dirstore::Entry entry);
  // A new object below parent, written by its first commit.
  LdapNode(QString server, dirstore::Server directory, dirstore::Entry parent, QString dn, QString cls);

  Kind kind() const override;
  QString name() const override;
  QString className() const override;
  QString guid() const override;
  QString adsPath() const override;
  QString parentPath() const override;
  QString schemaPath() const override;

  HRESULT load(const QStringList& names, AttrMap& out) override;
  HRESULT commit(const std::vector<Change>& changes) override;
  bool isNew() const override { return isNew_; }

  bool isContainer() const override { return true; }
  HRESULT children(const QStringList& classes, std::vector<std::unique_ptr<Node>>& out) override;
  HRESULT child(const QString& cls, const QString& relativeName, std::unique_ptr<Node>& out) override;
  HRESULT createChild(const QString& cls, const QString& relativeName, std::unique_ptr<Node>& out) override;
  HRESULT deleteChild(const QString& cls, const QString& relativeName) override;
  HRESULT moveHere(const QString& sourcePath, const QString& newName, std::unique_ptr<Node>& out) override;

  HRESULT groups(QStringList& paths) override;
  HRESULT members(QStringList& paths) override;
  HRESULT addMember(const QString& path) override;
  HRESULT removeMember(const QString& path) override;
  HRESULT isMember(const QString& path, bool& out) override;
  HRESULT setPassword(const QString& password) override;
  HRESULT changePassword(const QString& oldPassword, const QString& newPassword) override;

  QString attributeOf(const QString& property) const override;
  void forgetLoad() override;

  const dirstore::Entry& entry() const { return entry_; }
  // Notes that the entry was read from the world as it is now: a load while
  // the world is unchanged need not read it again.
  void noteEntryRead() { entryReadAt_ = world::changeCounter(); }

private:
  HRESULT create(const std::vector<Change>& changes, qint64 now);
  HRESULT apply(const Change& change);
  HRESULT applyAccount(const Change& change, int index);
  HRESULT applyMembers(const Change& change);
  HRESULT memberSid(const QString& dnOrPath, QString& sid, bool isPath) const;
  HRESULT reachServer() const;
  QString pathOf(const QString& dn) const;
  // The paths of the DNs an attribute holds.
  HRESULT pathsIn(const QString& attribute, QStringList& paths);
  bool isGroupAccount() const;
  QString domainDn() const;

  QString server_;               // as the caller wrote it (may be empty)
  dirstore::Server directory_;   // the controller that answers
  dirstore::Entry entry_;        // for a new object: its DN and class, id 0
  dirstore::Entry parent_;       // a new object's container
  bool isNew_ = false;
  // The last load of every attribute and the world's change counter then: a
  // load while the world is unchanged answers the same without reading it.
  AttrMap lastLoad_;
  quint64 lastLoadAt_ = 0;
  bool haveLastLoad_ = false;
  quint64 entryReadAt_ = ~quint64(0);   // the world's change counter when entry_ was read
};

}  // namespace platform::adsi
