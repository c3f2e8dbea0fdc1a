/*
 * Resolves WinNT paths to users, groups, well-known identities, computers and domains, and carries
 * reads and edits of them to the computer that holds the accounts. A bind enters at bindWinNT, and
 * bindPath picks the computer and tries the candidates in a fixed order. Containers hand out
 * children either by the same route or straight from an enumeration. Writes go through the net
 * calls, while group reads and name resolution also use ntstore and dirstore. A node made by
 * createChild exists only in memory until its first commit.
 */
#include "platform/adsi/dirstore_p.h"
#include "platform/adsi/ntstore_p.h"
#include "platform/adsi/winnt_p.h"

#include "platform/adsi/syntax_p.h"
#include "platform/com/variant.h"
#include "platform/net/groups.h"
#include "platform/net/localgroups.h"
#include "platform/net/modals.h"
#include "platform/net/users.h"
#include "platform/security/lookup.h"
#include "platform/world/internal.h"

#include <QSet>
#include <QTimeZone>

namespace platform::adsi {

namespace {

// Only the status matters here; the target that reach fills in is dropped. Callers use this ahead
// of store reads, which make no net call of their own that could report an unreachable computer.
HRESULT reachComputer(const QString& computer) {
  world::Target t;
  return fromStatus(world::reach(QStringLiteral("\\\\") + computer, "winnt", t));
}

// Counts from 1 January 1970 in UTC, so 86400 becomes midnight UTC on 2 January 1970.
QDateTime fromSeconds(quint32 s) { return QDateTime::fromSecsSinceEpoch(s, QTimeZone::utc()); }

// Every name of a network enumeration, batch after batch.
template <typename Enum>
Status collect(Enum&& call, QStringList& out) {
  // resume carries the position from one call to the next, so it must live outside the loop.
  quint32 resume = 0, total = 0;
  for (;;) {
    std::vector<QString> names;
    const Status st = call(names, total, resume);
    // ERROR_MORE_DATA still delivers a usable batch, so it is not treated as a failure. On a real
    // error the names gathered so far stay in out, and callers must check the status first.
    if (st != NERR_Success && st != ERROR_MORE_DATA) return st;
    for (QString& n : names) out << std::move(n);
    // A resume of 0 also ends the loop, because another call would start again at the first name
    // and never finish.
    if (st == NERR_Success || resume == 0) return NERR_Success;
  }
}

// The account text the network calls take for a member path.
QString memberText(const AdsPath& p) {
  // Only the last two elements count: "CORP", "PC", "alice" gives "PC\alice", and "CORP", "alice"
  // gives "CORP\alice". A single element stays a bare name.
  const QStringList& e = p.elements;
  if (e.size() >= 3) return e[e.size() - 2] + QLatin1Char('\\') + e.last();
  if (e.size() == 2) return e[0] + QLatin1Char('\\') + e[1];
  return e.value(0);
}

// An empty list means no filter, so every class is wanted.
bool wantsClass(const QStringList& classes, const char* cls) {
  return classes.isEmpty() || classes.contains(QLatin1String(cls), Qt::CaseInsensitive);
}

// ---- accounts ----

// Properties of a user by the fields of its level-3 record.
class UserNode final : public WinNTNode {
public:
  // While isNew_ is set the account is not on the server: load, changePassword and groups answer
  // E_ADS_OBJECT_UNBOUND, and setPassword only keeps the text for commit.
  UserNode(QStringList elements, QString server, bool isNew = false)
      : WinNTNode(std::move(elements), QStringLiteral("User"), std::move(server)), isNew_(isNew) {}
  Kind kind() const override { return Kind::User; }
  bool isNew() const override { return isNew_; }

  // Fetches the whole record whatever names asks for, then lets select pick from the full map. The
  // unsigned fields are reported as signed 32-bit integers, so 0xFFFFFFFF reads as -1.
  HRESULT load(const QStringList& names, AttrMap& out) override {
    if (isNew_) return E_ADS_OBJECT_UNBOUND;
    net::UserInfo u;
    if (const Status st = net::NetUserGetInfo(server(), name(), 3, u); st != NERR_Success) return fromStatus(st);
    AttrMap all;
    all.set(QStringLiteral("Name"), {u.name});
    all.set(QStringLiteral("FullName"), {u.fullName});
    all.set(QStringLiteral("Description"), {u.comment});
    all.set(QStringLiteral("UserFlags"), {qint32(u.flags)});
    all.set(QStringLiteral("PasswordAge"), {qint32(u.passwordAge)});
    all.set(QStringLiteral("PasswordExpired"), {qint32(u.passwordExpired)});
    all.set(QStringLiteral("LoginScript"), {u.scriptPath});
    all.set(QStringLiteral("HomeDirectory"), {u.homeDir});
    all.set(QStringLiteral("HomeDirDrive"), {u.homeDirDrive});
    all.set(QStringLiteral("Profile"), {u.profile});
    all.set(QStringLiteral("Parameters"), {u.parms});
    all.set(QStringLiteral("PrimaryGroupID"), {qint32(u.primaryGroupId)});
    all.set(QStringLiteral("BadPasswordAttempts"), {qint32(u.badPwCount)});
    all.set(QStringLiteral("MaxStorage"), {qint32(u.maxStorage)});
    // Null hours mean no restriction, which is shown as a map with every bit set. Clearing the
    // property in apply writes the same map.
    all.set(QStringLiteral("LoginHours"), {u.logonHours.isNull() ? QByteArray(net::kLogonHoursBytes, char(0xFF)) : u.logonHours});
    // The record keeps one comma-separated string; "PC1,PC2" becomes two values. With no
    // workstations the attribute is left out altogether.
    if (!u.workstations.isEmpty()) {
      Values w;
      for (const QString& s : u.workstations.split(QLatin1Char(','), Qt::SkipEmptyParts)) w << s;
      all.set(QStringLiteral("LoginWorkstations"), w);
    }
    // An account that never expires has no expiration attribute, and a zero logon or logoff time
    // is left out rather than shown as 1970.
    if (u.acctExpires != net::TIMEQ_FOREVER) all.set(QStringLiteral("AccountExpirationDate"), {fromSeconds(u.acctExpires)});
    if (u.lastLogon) all.set(QStringLiteral("LastLogin"), {fromSeconds(u.lastLogon)});
    if (u.lastLogoff) all.set(QStringLiteral("LastLogoff"), {fromSeconds(u.lastLogoff)});
    security::AccountLookup who;
    // The name is qualified by the element before it, as in "CORP\alice", so that the SID found is
    // that of the account in this path. A failed lookup only leaves objectSid out; the load still
    // succeeds.
    if (security::LookupAccountName(server(), elements_.size() > 1 ? elements_[elements_.size() - 2] + QLatin1Char('\\') + name() : name(), who) ==
        ERROR_SUCCESS)
      all.set(QStringLiteral("objectSid"), {sidBytes(who.sid.toString())});
    std::move(all).select(names, out);
    return S_OK;
  }

  // A new account is added first with its name, password and basic flags. Any changes then follow
  // the same path as an edit of an existing account.
  HRESULT commit(const std::vector<Change>& changes) override {
    net::UserInfo u;
    if (isNew_) {
      u.name = name();
      u.password = pendingPassword_.isNull() ? QString() : pendingPassword_;
      u.flags = net::UF_SCRIPT | net::UF_NORMAL_ACCOUNT;
      if (const Status st = net::NetUserAdd(server(), 1, u); st != NERR_Success) return fromStatus(st);
      // Cleared before the changes are applied: if one of them fails, the account already exists,
      // and a second commit must update it instead of adding it again.
      isNew_ = false;
      pendingPassword_.clear();
      if (changes.empty()) return S_OK;
    }
    // Level 3 writes the whole record back, so the current one is read first. Otherwise the fields
    // that no change names would be overwritten with blanks.
    if (const Status st = net::NetUserGetInfo(server(), name(), 3, u); st != NERR_Success) return fromStatus(st);
    u.password = QString();   // null: unchanged
    // The changes edit only the local record. The first one refused returns before NetUserSetInfo,
    // so none of the batch reaches the server.
    for (const Change& c : changes)
      if (const HRESULT hr = apply(c, u); hr != S_OK) return hr;
    return fromStatus(net::NetUserSetInfo(server(), name(), 3, u));
  }

  // A new user has no account to set a password on yet, so it waits in pendingPassword_ until
  // commit passes it to NetUserAdd.
  HRESULT setPassword(const QString& password) override {
    if (isNew_) {
      pendingPassword_ = password;
      return S_OK;
    }
    net::UserInfo u;
    u.password = password;
    // Level 1003 carries the password alone, so the other, empty fields of u are not written.
    return fromStatus(net::NetUserSetInfo(server(), name(), 1003, u));
  }

  HRESULT changePassword(const QString& oldPassword, const QString& newPassword) override {
    if (isNew_) return E_ADS_OBJECT_UNBOUND;
    // The element before the name is the domain or computer that owns the account; the server is
    // used only when the path has a single element.
    const QString where = elements_.size() > 1 ? elements_[elements_.size() - 2] : server();
    return fromStatus(net::NetUserChangePassword(where, name(), oldPassword, newPassword));
  }

  // Finds the account's SID by name, then the groups holding that SID. Each group is given the
  // user's own parent, so for "CORP", "alice" a group Staff is listed under CORP.
  HRESULT groups(QStringList& paths) override {
    if (isNew_) return E_ADS_OBJECT_UNBOUND;
    return guarded([&]() -> HRESULT {
      const auto account = ntstore::accountOn(server_, name());
      if (!account) return HRESULT_FROM_WIN32(NERR_UserNotFound);
      const QStringList parent = elements_.mid(0, elements_.size() - 1);
      for (const ntstore::Account& g : ntstore::groupsHolding(server_, account->sid)) paths << winntPath(parent + QStringList{g.name});
      return S_OK;
    });
  }

  // Keys are in lower case because the lookup lowers the property name. A property not in the
  // table is its own attribute name; those mapped to a null string are ones for which load sets no
  // attribute.
  QString attributeOf(const QString& property) const override {
    static const QHash<QString, QString> table = {
        {QStringLiteral("badlogincount"), QStringLiteral("BadPasswordAttempts")},
        {QStringLiteral("passwordlastchanged"), QString()}, {QStringLiteral("emailaddress"), QString()},
        {QStringLiteral("firstname"), QString()}, {QStringLiteral("lastname"), QString()},
        {QStringLiteral("telephonenumber"), QString()}, {QStringLiteral("title"), QString()},
        {QStringLiteral("department"), QString()}, {QStringLiteral("manager"), QString()}};
    const auto it = table.constFind(property.toLower());
    return it == table.constEnd() ? property : *it;
  }

private:
  // Applies one change to the record in memory and sends nothing. Most branches use only the first
  // value. Attributes that load reports but that have no branch here, such as Name or PasswordAge,
  // are refused as not supported.
  static HRESULT apply(const Change& c, net::UserInfo& u) {
    const QString n = c.name.toLower();
    const QVariant v = c.values.isEmpty() ? QVariant() : c.values.first();
    const bool clear = c.control == Control::Clear;
    auto text = [&](QString& field) {
      field = clear ? QString() : v.toString();
      return S_OK;
    };
    // The value passes through a signed integer to match load: -1 is stored as 0xFFFFFFFF and
    // reads back as -1. Clearing stores 0.
    auto number = [&](quint32& field) -> HRESULT {
      QVariant x;
      if (!clear && com::coerce(v, QMetaType::fromType<qint32>(), x) != S_OK) return E_ADS_CANT_CONVERT_DATATYPE;
      field = clear ? 0 : quint32(x.toInt());
      return S_OK;
    };
    if (n == QLatin1String("fullname")) return text(u.fullName);
    if (n == QLatin1String("description")) return text(u.comment);
    if (n == QLatin1String("loginscript")) return text(u.scriptPath);
    if (n == QLatin1String("homedirectory")) return text(u.homeDir);
    if (n == QLatin1String("homedirdrive")) return text(u.homeDirDrive);
    if (n == QLatin1String("profile")) return text(u.profile);
    if (n == QLatin1String("parameters")) return text(u.parms);
    if (n == QLatin1String("userflags")) return number(u.flags);
    if (n == QLatin1String("primarygroupid")) return number(u.primaryGroupId);
    if (n == QLatin1String("passwordexpired")) return number(u.passwordExpired);
    if (n == QLatin1String("maxstorage")) return number(u.maxStorage);
    if (n == QLatin1String("loginworkstations")) {
      QStringList w;
      // All the values count here, not just the first: "PC1" and "PC2" are stored as "PC1,PC2",
      // which load splits again.
      for (const QVariant& x : c.values) w << x.toString();
      u.workstations = clear ? QString() : w.join(QLatin1Char(','));
      return S_OK;
    }
    if (n == QLatin1String("loginhours")) {
      // The map must be a byte array of exactly the record's length; a shorter or longer one is
      // refused, not padded or cut.
      if (clear) u.logonHours = QByteArray(net::kLogonHoursBytes, char(0xFF));
      else if (v.metaType().id() != QMetaType::QByteArray || v.toByteArray().size() != net::kLogonHoursBytes) return E_ADS_CANT_CONVERT_DATATYPE;
      else u.logonHours = v.toByteArray();
      return S_OK;
    }
    if (n == QLatin1String("accountexpirationdate")) {
      const QDateTime d = clear ? QDateTime() : v.toDateTime();
      // A value that does not convert to a date is refused here, before its seconds are used.
      // Clearing skips the test, since it needs no date.
      if (!clear && !d.isValid()) return E_ADS_CANT_CONVERT_DATATYPE;
      // 1 January 1970 is the provider's "never expires".
      u.acctExpires = clear || d.toSecsSinceEpoch() == 0 ? net::TIMEQ_FOREVER : quint32(d.toSecsSinceEpoch());
      return S_OK;
    }
    return E_ADS_PROPERTY_NOT_SUPPORTED;
  }

  bool isNew_;
  QString pendingPassword_;
};

// Covers both global and local groups. global_ chooses between the NetGroup and NetLocalGroup
// families for each write, so it must match the kind of the group on the server.
class GroupNode final : public WinNTNode {
public:
  GroupNode(QStringList elements, QString server, bool global, bool isNew = false)
      : WinNTNode(std::move(elements), QStringLiteral("Group"), std::move(server)), global_(global), isNew_(isNew) {}
  Kind kind() const override { return Kind::Group; }
  bool isNew() const override { return isNew_; }

  HRESULT load(const QStringList& names, AttrMap& out) override {
    if (isNew_) return E_ADS_OBJECT_UNBOUND;
    // What follows reads the store and makes no net call, so the computer is tested first and its
    // error returned in place of the group.
    if (const HRESULT hr = reachComputer(server_); hr != S_OK) return hr;
    return guarded([&]() -> HRESULT {
      const auto a = ntstore::accountOn(server_, name());
      // Users and groups come from the same lookup, so a name that belongs to a user must be
      // turned away here.
      if (!a || a->kind == QLatin1String("user")) return HRESULT_FROM_WIN32(NERR_GroupNotFound);
      AttrMap all;
      all.set(QStringLiteral("Name"), {a->name});
      all.set(QStringLiteral("Description"), {a->comment});
      // 2 marks a global group and 4 a local one. commit tests the same bit: 4 & 0x4 is not zero,
      // so the group is local, while 2 & 0x4 is zero, so it is global.
      all.set(QStringLiteral("groupType"), {qint32(a->kind == QLatin1String("global") ? 2 : 4)});
      all.set(QStringLiteral("objectSid"), {sidBytes(a->sid)});
      std::move(all).select(names, out);
      return S_OK;
    });
  }

  // Goes through all the changes before making any call, so an unsupported one leaves the server
  // untouched. groupType is accepted only while the group is new, because it decides which add
  // call is used; afterwards it is refused.
  HRESULT commit(const std::vector<Change>& changes) override {
    QString description;
    bool describe = false;
    for (const Change& c : changes) {
      if (c.name.compare(QLatin1String("groupType"), Qt::CaseInsensitive) == 0 && isNew_ && !c.values.isEmpty()) {
        global_ = (c.values.first().toLongLong() & 0x4) == 0;
      } else if (c.name.compare(QLatin1String("Description"), Qt::CaseInsensitive) == 0) {
        description = c.values.isEmpty() ? QString() : c.values.first().toString();
        describe = true;
      } else {
        return E_ADS_PROPERTY_NOT_SUPPORTED;
      }
    }
    if (isNew_) {
      // The description travels with the add itself, so a new group needs no second call.
      const Status st = global_ ? net::NetGroupAdd(server(), 1, net::GroupInfo{name(), description})
                                : net::NetLocalGroupAdd(server(), 1, net::LocalGroupInfo{name(), description});
      if (st != NERR_Success) return fromStatus(st);
      isNew_ = false;
      return S_OK;
    }
    if (!describe) return S_OK;
    // Level 1002 carries only the comment, the one property that can change once the group exists.
    return fromStatus(global_ ? net::NetGroupSetInfo(server(), name(), 1002, net::GroupInfo{name(), description})
                              : net::NetLocalGroupSetInfo(server(), name(), 1002, net::LocalGroupInfo{name(), description}));
  }

  // Collects member SIDs from the store, then turns each into a path by looking up its account.
  HRESULT members(QStringList& paths) override {
    if (isNew_) return E_ADS_OBJECT_UNBOUND;
    if (const HRESULT hr = reachComputer(server_); hr != S_OK) return hr;
    return guarded([&]() -> HRESULT {
      const auto a = ntstore::accountOn(server_, name());
      if (!a) return HRESULT_FROM_WIN32(NERR_GroupNotFound);
      // The users whose primary group this is are members without a member row.
      QStringList sids = dirstore::memberSids(a->id);
      // Remembers which SIDs have a member row, so that a user who also has this as primary group
      // is not listed twice.
      const QSet<QString> listed(sids.cbegin(), sids.cend());
      for (const QString& sid : ntstore::primaryMemberSids(*a))
        if (!listed.contains(sid)) sids << sid;
      for (const QString& text : sids) {
        const auto sid = security::Sid::parse(text);
        security::AccountLookup who;
        if (!sid || security::LookupAccountSid(server(), *sid, who) != ERROR_SUCCESS) {
          // A SID that cannot be parsed or resolved is listed by its text, so the member stays
          // visible instead of dropping out or failing the whole list.
          paths << winntPath({text});
          continue;
        }
        // Some accounts have no domain, and their path then has the name as its only element.
        paths << (who.domain.isEmpty() ? winntPath({who.name}) : winntPath({who.domain, who.name}));
      }
      return S_OK;
    });
  }

  HRESULT addMember(const QString& path) override { return changeMember(path, true); }
  HRESULT removeMember(const QString& path) override { return changeMember(path, false); }

  // Compares SIDs, not path text, so different spellings of one account give the same answer. A
  // malformed path is an error, but a name that resolves to no account is simply not a member: out
  // is false with S_OK.
  HRESULT isMember(const QString& path, bool& out) override {
    if (isNew_) return E_ADS_OBJECT_UNBOUND;
    AdsPath p;
    if (const HRESULT hr = parseAdsPath(path, p); hr != S_OK) return hr;
    if (p.provider != Provider::WinNT || p.elements.isEmpty()) return E_ADS_BAD_PATHNAME;
    security::AccountLookup who;
    if (security::LookupAccountName(server(), memberText(p), who) != ERROR_SUCCESS) {
      out = false;
      return S_OK;
    }
    return guarded([&]() -> HRESULT {
      const auto a = ntstore::accountOn(server_, name());
      if (!a) return HRESULT_FROM_WIN32(NERR_GroupNotFound);
      // A user is a member of its primary group without a member row.
      const QString sid = who.sid.toString();
      out = dirstore::memberSids(a->id).contains(sid) || ntstore::holdsAsPrimaryGroup(*a, sid);
      return S_OK;
    });
  }

  QString attributeOf(const QString& property) const override { return property; }

private:
  // The two families take members differently. For "CORP", "alice" a global group is given just
  // "alice", since its members come from its own domain, while a local group is given
  // "CORP\alice", since its members may come from elsewhere.
  HRESULT changeMember(const QString& path, bool add) {
    if (isNew_) return E_ADS_OBJECT_UNBOUND;
    AdsPath p;
    if (const HRESULT hr = parseAdsPath(path, p); hr != S_OK) return hr;
    if (p.provider != Provider::WinNT || p.elements.isEmpty()) return E_ADS_BAD_PATHNAME;
    Status st = NERR_Success;
    if (global_) {
      st = add ? net::NetGroupAddUser(server(), name(), p.elements.last()) : net::NetGroupDelUser(server(), name(), p.elements.last());
    } else {
      st = add ? net::NetLocalGroupAddMembers(server(), name(), {memberText(p)})
               : net::NetLocalGroupDelMembers(server(), name(), {memberText(p)});
    }
    // The two families report an existing or missing member with different codes. Both are brought
    // to the local group codes, so a caller tests one code for each case.
    if (st == NERR_UserInGroup) st = ERROR_MEMBER_IN_ALIAS;
    if (st == NERR_UserNotInGroup) st = ERROR_MEMBER_NOT_IN_ALIAS;
    return fromStatus(st);
  }

  bool global_;
  bool isNew_;
};

// A well-known identity ("NT AUTHORITY\SYSTEM", "Everyone"): a group with a SID.
class IdentityNode final : public WinNTNode {
public:
  // The server is empty because nothing is asked of a computer later: the SID is taken at binding,
  // and load answers from it.
  IdentityNode(QStringList elements, QString sid) : WinNTNode(std::move(elements), QStringLiteral("Group"), QString()), sid_(std::move(sid)) {}
  Kind kind() const override { return Kind::Group; }
  HRESULT load(const QStringList& names, AttrMap& out) override {
    AttrMap all;
    all.set(QStringLiteral("Name"), {name()});
    all.set(QStringLiteral("groupType"), {qint32(2)});
    all.set(QStringLiteral("objectSid"), {sidBytes(sid_)});
    std::move(all).select(names, out);
    return S_OK;
  }
  HRESULT commit(const std::vector<Change>&) override { return E_ADS_PROPERTY_NOT_SUPPORTED; }

private:
  QString sid_;
};

// ---- containers ----

// What a domain and a computer share: users and groups of one account database.
class AccountContainer : public WinNTNode {
public:
  using WinNTNode::WinNTNode;
  bool isContainer() const override { return true; }

  // Builds the full path and binds it from the top, so a child follows the same search order as a
  // path typed in whole.
  HRESULT child(const QString& cls, const QString& relativeName, std::unique_ptr<Node>& out) override {
    AdsPath p;
    p.provider = Provider::WinNT;
    p.elements = elements_ + QStringList{relativeName};
    p.className = cls;
    return bindWinNT(p, out);
  }

  // Only makes the node; the server learns of it at commit. A slash is refused because it would
  // split the name into two path elements. The class must be given, as an empty one matches
  // neither user nor group.
  HRESULT createChild(const QString& cls, const QString& relativeName, std::unique_ptr<Node>& out) override {
    if (relativeName.isEmpty() || relativeName.contains(QLatin1Char('/'))) return E_ADS_BAD_PARAMETER;
    const QStringList e = elements_ + QStringList{relativeName};
    if (cls.compare(QLatin1String("user"), Qt::CaseInsensitive) == 0) out = std::make_unique<UserNode>(e, server_, true);
    else if (cls.compare(QLatin1String("group"), Qt::CaseInsensitive) == 0) out = std::make_unique<GroupNode>(e, server_, defaultGlobal(), true);
    else return E_ADS_BAD_PARAMETER;
    return S_OK;
  }

  // Binds the child first to learn whether it is a user or a group, since each is deleted by its
  // own call.
  HRESULT deleteChild(const QString& cls, const QString& relativeName) override {
    std::unique_ptr<Node> node;
    if (const HRESULT hr = child(cls, relativeName, node); hr != S_OK) return hr;
    if (node->kind() == Kind::User) return fromStatus(net::NetUserDel(server(), relativeName));
    if (node->kind() == Kind::Group) {
      const Status st = net::NetGroupDel(server(), relativeName);
      // The bound node does not tell which sort of group it is, so the global call goes first and
      // the local one follows only on NERR_GroupNotFound. Any other error, such as access denied,
      // is returned as it is.
      return fromStatus(st == NERR_GroupNotFound ? net::NetLocalGroupDel(server(), relativeName) : st);
    }
    return E_ADS_BAD_PARAMETER;
  }

protected:
  // The sort of a group made by createChild until a groupType change says otherwise: global in a
  // domain, local on a computer.
  virtual bool defaultGlobal() const = 0;

  // The users and groups of the database, as children.
  HRESULT accounts(const QStringList& classes, std::vector<std::unique_ptr<Node>>& out) {
    // Names are gathered in full before any node is made, so a failed enumeration adds nothing to
    // out.
    QStringList users, globals, locals;
    if (wantsClass(classes, "user")) {
      const Status st = collect([&](std::vector<QString>& n, quint32& total, quint32& resume) {
        // The filter keeps ordinary user accounts and leaves out those of computers and trusts.
        return net::NetUserEnum(server(), net::FILTER_NORMAL_ACCOUNT, net::MAX_PREFERRED_LENGTH, n, total, resume);
      }, users);
      if (st != NERR_Success) return fromStatus(st);
    }
    if (wantsClass(classes, "group")) {
      Status st = collect([&](std::vector<QString>& n, quint32& total, quint32& resume) {
        return net::NetGroupEnum(server(), net::MAX_PREFERRED_LENGTH, n, total, resume);
      }, globals);
      if (st == NERR_Success)
        st = collect([&](std::vector<QString>& n, quint32& total, quint32& resume) {
          return net::NetLocalGroupEnum(server(), net::MAX_PREFERRED_LENGTH, n, total, resume);
        }, locals);
      if (st != NERR_Success) return fromStatus(st);
    }
    for (const QString& n : users) out.push_back(std::make_unique<UserNode>(elements_ + QStringList{n}, server_));
    for (const QString& n : globals) out.push_back(std::make_unique<GroupNode>(elements_ + QStringList{n}, server_, true));
    for (const QString& n : locals) out.push_back(std::make_unique<GroupNode>(elements_ + QStringList{n}, server_, false));
    return S_OK;
  }
};

// A computer holds its own accounts and also its services, file service and print queues. For that
// reason it extends children and replaces child, which in the base class would start from the path
// again.
class ComputerNode final : public AccountContainer {
public:
  ComputerNode(QStringList elements, QString computer, QString os)
      : AccountContainer(std::move(elements), QStringLiteral("Computer"), std::move(computer)), os_(std::move(os)) {}
  Kind kind() const override { return Kind::Computer; }

  HRESULT load(const QStringList& names, AttrMap& out) override {
    if (const HRESULT hr = reachComputer(server_); hr != S_OK) return hr;
    AttrMap all;
    all.set(QStringLiteral("Name"), {server_});
    all.set(QStringLiteral("OperatingSystem"), {QStringLiteral("Windows NT")});
    all.set(QStringLiteral("OperatingSystemVersion"), {os_});
    std::move(all).select(names, out);
    return S_OK;
  }
  // Nothing here can be written, but an empty list succeeds, so committing an unchanged object is
  // not an error.
  HRESULT commit(const std::vector<Change>& changes) override { return changes.empty() ? S_OK : E_ADS_PROPERTY_NOT_SUPPORTED; }

  HRESULT children(const QStringList& classes, std::vector<std::unique_ptr<Node>>& out) override {
    if (const HRESULT hr = reachComputer(server_); hr != S_OK) return hr;
    if (const HRESULT hr = accounts(classes, out); hr != S_OK) return hr;
    // The accounts are already in out by now, so a failure here returns an error with a partly
    // filled list.
    return computerServices(elements_, server_, classes, out);
  }

  HRESULT child(const QString& cls, const QString& relativeName, std::unique_ptr<Node>& out) override {
    // Stays on this computer. Binding by path would first look for a domain named like the first
    // element, and could end up somewhere else.
    return bindOnComputer(elements_ + QStringList{relativeName}, server_, cls, out);
  }

private:
  bool defaultGlobal() const override { return false; }
  QString os_;
};

// A workgroup has no account database of its own: its controller is empty, load gives only its
// name, and children lists only computers. A domain sends its calls to its primary controller.
class DomainNode final : public AccountContainer {
public:
  DomainNode(QString domain, QString controller, bool workgroup)
      : AccountContainer({domain}, QStringLiteral("Domain"), std::move(controller)), workgroup_(workgroup) {}
  Kind kind() const override { return Kind::Container; }

  HRESULT load(const QStringList& names, AttrMap& out) override {
    AttrMap all;
    all.set(QStringLiteral("Name"), {name()});
    if (!workgroup_) {
      net::UserModalsInfo0 m0;
      net::UserModalsInfo3 m3;
      // Password rules and lockout rules come from separate levels. If either call fails the load
      // fails, even when only Name was asked for.
      if (const Status st = net::NetUserModalsGet(server(), m0); st != NERR_Success) return fromStatus(st);
      if (const Status st = net::NetUserModalsGet(server(), m3); st != NERR_Success) return fromStatus(st);
      all.set(QStringLiteral("MinPasswordLength"), {qint32(m0.minPasswdLen)});
      all.set(QStringLiteral("MaxPasswordAge"), {qint32(m0.maxPasswdAge)});
      all.set(QStringLiteral("MinPasswordAge"), {qint32(m0.minPasswdAge)});
      all.set(QStringLiteral("PasswordHistoryLength"), {qint32(m0.passwordHistLen)});
      all.set(QStringLiteral("MaxBadPasswordsAllowed"), {qint32(m3.lockoutThreshold)});
      all.set(QStringLiteral("AutoUnlockInterval"), {qint32(m3.lockoutDuration)});
      all.set(QStringLiteral("LockoutObservationInterval"), {qint32(m3.lockoutObservationWindow)});
    }
    std::move(all).select(names, out);
    return S_OK;
  }
  HRESULT commit(const std::vector<Change>& changes) override { return changes.empty() ? S_OK : E_ADS_PROPERTY_NOT_SUPPORTED; }

  HRESULT children(const QStringList& classes, std::vector<std::unique_ptr<Node>>& out) override {
    if (!workgroup_) {
      if (const HRESULT hr = reachComputer(server_); hr != S_OK) return hr;
      if (const HRESULT hr = accounts(classes, out); hr != S_OK) return hr;
    }
    if (!wantsClass(classes, "computer")) return S_OK;
    return guarded([&]() -> HRESULT {
      // Computers are listed without being reached, so one that does not answer still appears; its
      // own load and children make that test. One without a stored record gets a null system
      // version.
      for (const QString& c : ntstore::computersOf(name())) {
        const auto info = ntstore::computerNamed(c);
        out.push_back(std::make_unique<ComputerNode>(QStringList{name(), c}, c, info ? info->os : QString()));
      }
      return S_OK;
    });
  }

private:
  bool defaultGlobal() const override { return true; }
  bool workgroup_;
};

// ---- binding ----

HRESULT bindAccount(const QStringList& elements, const QString& computer, const QString& cls, std::unique_ptr<Node>& out) {
  const QString name = elements.last();
  const auto a = ntstore::accountOn(computer, name);
  const bool user = a && a->kind == QLatin1String("user");
  const bool wantUser = cls.isEmpty() || cls.compare(QLatin1String("user"), Qt::CaseInsensitive) == 0;
  const bool wantGroup = cls.isEmpty() || cls.compare(QLatin1String("group"), Qt::CaseInsensitive) == 0;
  QStringList named = elements;
  if (a) named.last() = a->name;
  if (a && user && wantUser) out = std::make_unique<UserNode>(named, computer);
  else if (a && !user && wantGroup) out = std::make_unique<GroupNode>(named, computer, a->kind == QLatin1String("global"));
  else return S_FALSE;
  return S_OK;
}

// Picks the error by the class asked for. With no class the answer is that of a missing user.
HRESULT notFound(const QString& cls) {
  if (cls.compare(QLatin1String("group"), Qt::CaseInsensitive) == 0) return HRESULT_FROM_WIN32(NERR_GroupNotFound);
  if (cls.isEmpty() || cls.compare(QLatin1String("user"), Qt::CaseInsensitive) == 0) return HRESULT_FROM_WIN32(NERR_UserNotFound);
  return E_ADS_UNKNOWN_OBJECT;
}

// Accepts only well-known groups; ordinary accounts give S_FALSE and are left to the later steps.
// The path is rebuilt from the names the lookup returns, not from the caller's spelling.
HRESULT bindIdentity(const QStringList& elements, std::unique_ptr<Node>& out) {
  security::AccountLookup who;
  const QString text = elements.size() == 2 ? elements[0] + QLatin1Char('\\') + elements[1] : elements.value(0);
  if (security::LookupAccountName(QString(), text, who) != ERROR_SUCCESS || who.use != security::SidTypeWellKnownGroup) return S_FALSE;
  out = std::make_unique<IdentityNode>(who.domain.isEmpty() ? QStringList{who.name} : QStringList{who.domain, who.name}, who.sid.toString());
  return S_OK;
}

// The last element must be the computer; it is replaced by the stored name. An unreachable
// computer gives an error, not a node.
HRESULT bindComputer(const QStringList& elements, const ntstore::Computer& c, std::unique_ptr<Node>& out) {
  if (const HRESULT hr = reachComputer(c.name); hr != S_OK) return hr;
  QStringList named = elements;
  named.last() = c.name;
  out = std::make_unique<ComputerNode>(named, c.name, c.os);
  return S_OK;
}

// Tries a well-known identity, then a domain, then a computer. An empty class accepts any kind, so
// where names collide this order decides: "CORP" is the domain even if a computer is also called
// CORP, unless the class is "computer".
HRESULT bindPath(const AdsPath& path, std::unique_ptr<Node>& out) {
  const QStringList& e = path.elements;
  const QString cls = path.className;
  const auto is = [&](const char* c) { return cls.isEmpty() || cls.compare(QLatin1String(c), Qt::CaseInsensitive) == 0; };
  // Must come first: a name such as "NT AUTHORITY" is an authority rather than a computer, and the
  // steps below would look for a machine. The class asked for is not consulted.
  if (e.size() <= 2 && bindIdentity(e, out) == S_OK) return S_OK;
  const auto domain = ntstore::domainNamed(e[0]);
  if (e.size() == 1) {
    if (domain && is("domain")) {
      const bool workgroup = domain->kind == QLatin1String("workgroup");
      const QString pdc = workgroup ? QString() : ntstore::controllerOf(domain->name);
      // A domain cannot be bound without its primary controller, whereas a workgroup is expected
      // to have none.
      if (!workgroup && pdc.isEmpty()) return HRESULT_BAD_NETPATH;
      if (!workgroup)
        if (const HRESULT hr = reachComputer(pdc); hr != S_OK) return hr;
      out = std::make_unique<DomainNode>(domain->name, pdc, workgroup);
      return S_OK;
    }
    const auto c = ntstore::computerNamed(e[0]);
    if (c && is("computer")) return bindComputer(e, *c, out);
    return HRESULT_BAD_NETPATH;
  }
  if (domain && e.size() == 2) {
    const QString pdc = ntstore::controllerOf(domain->name);
    // Below a domain the second element may be an account or a computer, and accounts are tried
    // first. Asking for class "computer" skips this step, so the controller need not be reachable
    // then.
    if (!pdc.isEmpty() && cls.compare(QLatin1String("computer"), Qt::CaseInsensitive) != 0) {
      // Without a class, an unreachable controller ends the search here, even if a computer of
      // that name exists, because it is unknown whether an account would have matched.
      if (const HRESULT hr = reachComputer(pdc); hr != S_OK) return hr;
      QStringList named = e;
      named[0] = domain->name;
      if (bindAccount(named, pdc, cls, out) == S_OK) return S_OK;
    }
    if (is("computer"))
      if (const auto c = ntstore::computerNamed(e[1])) return bindComputer({domain->name, e[1]}, *c, out);
    return notFound(cls);
  }
  // The computer is the element before the object: "WinNT://PC/name" or "WinNT://DOMAIN/PC/name".
  qsizetype at = domain ? 1 : 0;
  const auto c = ntstore::computerNamed(e[at]);
  if (!c) return HRESULT_BAD_NETPATH;
  QStringList named = e;
  named[at] = c->name;
  if (domain) named[0] = domain->name;
  if (e.size() == at + 1) return bindComputer(named, *c, out);
  return bindOnComputer(named, c->name, cls, out);
}

}  // namespace

// Other codes are wrapped as Win32 errors, so status 5 becomes 0x80070005. An invalid computer
// name is reported like a path that leads nowhere.
HRESULT fromStatus(Status st) {
  switch (st) {
    case NERR_Success: return S_OK;
    case ERROR_INVALID_NAME: return HRESULT_BAD_NETPATH;
    default: return HRESULT_FROM_WIN32(st);
  }
}

// An account wins over a service or queue of the same name. S_FALSE from bindServiceObject means
// nothing matched and becomes a not-found error; its other results, success or failure, are final.
HRESULT bindOnComputer(const QStringList& elements, const QString& computer, const QString& cls, std::unique_ptr<Node>& out) {
  if (const HRESULT hr = reachComputer(computer); hr != S_OK) return hr;
  return guarded([&]() -> HRESULT {
    if (bindAccount(elements, computer, cls, out) == S_OK) return S_OK;
    if (const HRESULT hr = bindServiceObject(elements, computer, cls, out); hr != S_FALSE) return hr;
    return notFound(cls);
  });
}

HRESULT bindWinNT(const AdsPath& path, std::unique_ptr<Node>& out) {
  // bindPath reads the first element without checking, so a path with none must be stopped here.
  if (path.namespaceOnly || path.elements.isEmpty()) return E_ADS_BAD_PATHNAME;
  return guarded([&] { return bindPath(path, out); });
}

}  // namespace platform::adsi
