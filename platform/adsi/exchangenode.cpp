/*
 * Answers LDAP requests for an Exchange site's recipients with tree nodes built over the rows of
 * exchangestore. A bind resolves the server to its site, checks that the server can be reached,
 * and compares the DN with the site's container DN; a name directly below the container goes
 * through the container's own child lookup. Nodes hold copies of the site and row, so they look
 * the row up again by alias when they load or commit. The access list functions bind first, to
 * report the same errors, then work on the row's acl text without going through the node.
 */
#include "platform/adsi/exchangenode_p.h"

#include "platform/adsi/dn.h"
#include "platform/adsi/exchange.h"
#include "platform/adsi/exchangestore_p.h"
#include "platform/security/sid.h"
#include "platform/world/internal.h"

namespace platform::adsi {

namespace {

using exchangestore::Recipient;
using exchangestore::Site;

const QString kRecipientClass = QStringLiteral("organizationalPerson");

// An unreachable or badly named server gets the same answer as one without a directory, so callers
// handle one error for both.
HRESULT reachServer(const Site& site) {
  world::Target target;
  const Status st = world::reach(QStringLiteral("\\\\") + site.server, "ldap", target);
  if (st == NERR_Success) return S_OK;
  if (st == ERROR_BAD_NETPATH || st == ERROR_INVALID_NAME) return HRESULT_SERVER_NOT_OPERATIONAL;
  // A status with the top bit set is already a failure HRESULT and passes unchanged; a plain Win32
  // code is wrapped, so 5 becomes 0x80070005.
  return (st & 0x80000000u) ? HRESULT(st) : HRESULT_FROM_WIN32(st);
}

// Both names are escaped, so a comma inside one stays part of its value: organization "A, B" gives
// "O=A\, B" and not a further relative name.
QString containerDn(const Site& site) { return QStringLiteral("cn=Recipients,OU=") + escapeDnValue(site.site) + QStringLiteral(",O=") + escapeDnValue(site.organization); }

// A SID's binary form as hexadecimal text, and back to its text form.
QString sidHex(const QString& sidText) {
  const std::optional<security::Sid> sid = security::Sid::parse(sidText);
  if (!sid) return QString();
  QByteArray bytes;
  bytes.append(char(1)).append(char(sid->subAuthorityCount()));
  // The authority takes six bytes, high byte first, but the sub-authorities take four bytes each,
  // low byte first: S-1-5-32 gives 0101000000000005 and then 20000000.
  for (int i = 5; i >= 0; --i) bytes.append(char((sid->authority() >> (8 * i)) & 0xFF));
  for (int i = 0; i < sid->subAuthorityCount(); ++i)
    for (int b = 0; b < 4; ++b) bytes.append(char((sid->subAuthority(i) >> (8 * b)) & 0xFF));
  return QString::fromLatin1(bytes.toHex().toUpper());
}

// The reverse of sidHex; sidText is written only on success, so a refused text leaves the caller's
// value as it was.
bool sidOfHex(const QString& hex, QString& sidText) {
  const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
  // fromHex skips characters that are not hex digits, so the bytes are encoded again and compared
  // with the input to refuse stray characters or an odd digit. Eight bytes are the least a SID
  // has: revision, count and authority.
  if (bytes.size() < 8 || bytes.toHex().toUpper() != hex.toUpper().toLatin1() || quint8(bytes[0]) != 1) return false;
  const int count = quint8(bytes[1]);
  // The length must match the count exactly: one sub-authority needs 12 bytes, two need 16.
  if (count > 15 || bytes.size() != 8 + 4 * count) return false;
  quint64 authority = 0;
  for (int i = 2; i < 8; ++i) authority = (authority << 8) | quint8(bytes[i]);
  QString text = QStringLiteral("S-1-") + QString::number(authority);
  for (int i = 0; i < count; ++i) {
    quint32 sub = 0;
    for (int b = 3; b >= 0; --b) sub = (sub << 8) | quint8(bytes[8 + 4 * i + b]);
    text += QLatin1Char('-') + QString::number(sub);
  }
  sidText = text;
  return true;
}

// One recipient, either stored or made by createChild and still waiting for its first commit.
class RecipientNode final : public Node {
public:
  RecipientNode(QString server, Site site, Recipient recipient, bool isNew)
      : server_(std::move(server)), site_(std::move(site)), recipient_(std::move(recipient)), isNew_(isNew) {}

  Kind kind() const override { return Kind::Object; }
  QString name() const override { return QStringLiteral("cn=") + escapeDnValue(recipient_.alias); }
  QString className() const override { return kRecipientClass; }
  QString adsPath() const override { return ldapPath(server_, name() + QLatin1Char(',') + containerDn(site_)); }
  QString parentPath() const override { return ldapPath(server_, containerDn(site_)); }
  QString schemaPath() const override { return QString(); }
  bool isNew() const override { return isNew_; }

  HRESULT load(const QStringList& names, AttrMap& out) override {
    // A new recipient has no row to read until commit has inserted it.
    if (isNew_) return E_ADS_OBJECT_UNBOUND;
    if (const HRESULT hr = reachServer(site_); hr != S_OK) return hr;
    return guarded([&]() -> HRESULT {
      // This replaces the node's copy with the current row, so changes made through another node
      // show up here; a recipient deleted since the bind is reported as missing.
      if (!exchangestore::find(site_, recipient_.alias, recipient_)) return HRESULT_NO_SUCH_OBJECT;
      AttrMap all;
      all.set(QStringLiteral("cn"), {recipient_.displayName});
      all.set(QStringLiteral("uid"), {recipient_.alias});
      // Both mail attributes come from one field, so writing either changes what the two return.
      all.set(QStringLiteral("mail"), {recipient_.mail});
      all.set(QStringLiteral("rfc822Mailbox"), {recipient_.mail});
      all.set(QStringLiteral("Home-MTA"), {recipient_.homeMta});
      all.set(QStringLiteral("Home-MDB"), {recipient_.homeMdb});
      all.set(QStringLiteral("MAPI-Recipient"), {recipient_.mapiRecipient != 0});
      all.set(QStringLiteral("mailPreferenceOption"), {qint32(recipient_.mailPreference)});
      // A recipient without an owner lacks the attribute altogether, rather than having an empty
      // one.
      if (!recipient_.ownerSid.isEmpty()) all.set(QStringLiteral("Assoc-NT-Account"), {sidHex(recipient_.ownerSid)});
      all.set(QStringLiteral("objectClass"), {QStringLiteral("top"), QStringLiteral("person"), kRecipientClass});
      std::move(all).select(names, out);
      return S_OK;
    });
  }

  HRESULT commit(const std::vector<Change>& changes) override {
    if (const HRESULT hr = reachServer(site_); hr != S_OK) return hr;
    // Changes go into a copy in list order, so one refused change leaves both the node and the
    // store untouched, even after earlier ones were accepted.
    Recipient r = recipient_;
    for (const Change& c : changes)
      if (const HRESULT hr = apply(c, r); hr != S_OK) return hr;
    return guarded([&]() -> HRESULT {
      if (isNew_) {
        // The alias is already taken. isNew_ stays set, so a later commit tries to insert again.
        if (!exchangestore::insert(site_, r)) return HRESULT_OBJECT_EXISTS;
        isNew_ = false;
      } else {
        Recipient stored;
        if (!exchangestore::find(site_, r.alias, stored)) return HRESULT_NO_SUCH_OBJECT;
        // The id comes from the row found now, which may differ from the node's copy if the
        // recipient was deleted and created again under the same alias.
        r.id = stored.id;
        exchangestore::update(r);
      }
      recipient_ = r;
      return S_OK;
    });
  }

private:
  // Applies one change to r, using only its first value. A clear or an empty list gives a null
  // value, which becomes an empty text, 0 or false. Names match in any case, and an attribute not
  // listed here is refused, including objectClass, which load does return.
  static HRESULT apply(const Change& c, Recipient& r) {
    const QString n = c.name.toLower();
    const QVariant v = c.values.isEmpty() || c.control == Control::Clear ? QVariant() : c.values.first();
    if (n == QLatin1String("cn")) r.displayName = v.toString();
    else if (n == QLatin1String("uid")) {
      // The alias is the key of the row, so uid accepts only the present alias. Another letter
      // case passes but does not alter the stored spelling.
      if (v.toString().compare(r.alias, Qt::CaseInsensitive) != 0) return HRESULT_UNWILLING_TO_PERFORM;   // the relative name
    } else if (n == QLatin1String("mail") || n == QLatin1String("rfc822mailbox")) r.mail = v.toString();
    else if (n == QLatin1String("home-mta")) r.homeMta = v.toString();
    else if (n == QLatin1String("home-mdb")) r.homeMdb = v.toString();
    else if (n == QLatin1String("mapi-recipient")) r.mapiRecipient = v.toBool() ? 1 : 0;
    else if (n == QLatin1String("mailpreferenceoption")) r.mailPreference = v.toInt();
    else if (n == QLatin1String("assoc-nt-account")) {
      // A null value removes the owner; a text must be a complete SID in hex, or the whole commit
      // fails.
      if (v.isNull()) r.ownerSid.clear();
      else if (!sidOfHex(v.toString(), r.ownerSid)) return E_ADS_CANT_CONVERT_DATATYPE;
    } else return E_ADS_PROPERTY_NOT_SUPPORTED;
    return S_OK;
  }

  QString server_;
  Site site_;
  // The row as last bound, loaded or committed; its alias is the key for later lookups.
  Recipient recipient_;
  // Makes commit insert rather than update; cleared once the insert succeeds.
  bool isNew_;
};

// The container keeps no list of recipients: lookups go to the store and make new nodes, so two
// nodes for one recipient have separate copies.
class RecipientsNode final : public Node {
public:
  RecipientsNode(QString server, Site site) : server_(std::move(server)), site_(std::move(site)) {}

  Kind kind() const override { return Kind::Container; }
  QString name() const override { return QStringLiteral("cn=Recipients"); }
  QString className() const override { return QStringLiteral("container"); }
  QString adsPath() const override { return ldapPath(server_, containerDn(site_)); }
  // This path names the site, which bindExchange answers with HRESULT_NO_SUCH_OBJECT, as it binds
  // just the container and the names directly below it.
  QString parentPath() const override { return ldapPath(server_, QStringLiteral("OU=") + escapeDnValue(site_.site) + QStringLiteral(",O=") + escapeDnValue(site_.organization)); }
  QString schemaPath() const override { return QString(); }
  bool isContainer() const override { return true; }

  HRESULT load(const QStringList& names, AttrMap& out) override {
    if (const HRESULT hr = reachServer(site_); hr != S_OK) return hr;
    AttrMap all;
    all.set(QStringLiteral("cn"), {QStringLiteral("Recipients")});
    std::move(all).select(names, out);
    return S_OK;
  }
  // The container itself has nothing to write: a SetInfo after a Delete succeeds.
  HRESULT commit(const std::vector<Change>& changes) override { return changes.empty() ? reachServer(site_) : HRESULT_UNWILLING_TO_PERFORM; }

  HRESULT children(const QStringList& classes, std::vector<std::unique_ptr<Node>>& out) override {
    if (const HRESULT hr = reachServer(site_); hr != S_OK) return hr;
    // An empty filter means no restriction. A filter without the recipient class is no error; it
    // simply adds nothing to out.
    if (!classes.isEmpty() && !classes.contains(kRecipientClass, Qt::CaseInsensitive)) return S_OK;
    return guarded([&]() -> HRESULT {
      for (Recipient& r : exchangestore::all(site_)) out.push_back(std::make_unique<RecipientNode>(server_, site_, std::move(r), false));
      return S_OK;
    });
  }

  HRESULT child(const QString& cls, const QString& relativeName, std::unique_ptr<Node>& out) override {
    QString alias;
    // The name is checked before the server, so a malformed one gets its own error even when the
    // server is down.
    if (const HRESULT hr = aliasOf(cls, relativeName, alias); hr != S_OK) return hr;
    if (const HRESULT hr = reachServer(site_); hr != S_OK) return hr;
    return guarded([&]() -> HRESULT {
      Recipient r;
      if (!exchangestore::find(site_, alias, r)) return HRESULT_NO_SUCH_OBJECT;
      out = std::make_unique<RecipientNode>(server_, site_, std::move(r), false);
      return S_OK;
    });
  }

  // Nothing is stored here: the row appears when the new node is committed, and an alias already
  // in use is reported only then.
  HRESULT createChild(const QString& cls, const QString& relativeName, std::unique_ptr<Node>& out) override {
    Recipient r;
    if (const HRESULT hr = aliasOf(cls, relativeName, r.alias); hr != S_OK) return hr;
    if (const HRESULT hr = reachServer(site_); hr != S_OK) return hr;
    out = std::make_unique<RecipientNode>(server_, site_, std::move(r), true);
    return S_OK;
  }

  // Nodes already handed out for this alias remain, but their next load or commit finds no row.
  HRESULT deleteChild(const QString& cls, const QString& relativeName) override {
    QString alias;
    if (const HRESULT hr = aliasOf(cls, relativeName, alias); hr != S_OK) return hr;
    if (const HRESULT hr = reachServer(site_); hr != S_OK) return hr;
    return guarded([&]() -> HRESULT { return exchangestore::remove(site_, alias) ? S_OK : HRESULT_NO_SUCH_OBJECT; });
  }

private:
  // The alias of a relative name "cn=alias" of the recipient class.
  static HRESULT aliasOf(const QString& cls, const QString& relativeName, QString& alias) {
    // An empty class name means the caller did not restrict the class.
    if (!cls.isEmpty() && cls.compare(kRecipientClass, Qt::CaseInsensitive) != 0) return HRESULT_UNWILLING_TO_PERFORM;
    QList<Rdn> parsed;
    // Exactly one name with one pair is accepted, so "cn=a,cn=b" and "cn=a+uid=b" are both
    // refused. The size checks must come first: an empty text parses successfully into an empty
    // list, on which first() must not be called.
    if (!parseDn(relativeName, parsed) || parsed.size() != 1 || parsed.first().size() != 1 ||
        parsed.first().first().type.compare(QLatin1String("cn"), Qt::CaseInsensitive) != 0 || parsed.first().first().value.isEmpty())
      return E_ADS_BAD_PATHNAME;
    // The alias is the unescaped value: "cn=a\,b" gives "a,b", and name() escapes it again.
    alias = parsed.first().first().value;
    return S_OK;
  }

  QString server_;
  Site site_;
};

// Both sides are compared in canonical form, so blanks, ';' separators and letter case make no
// difference: "CN = Recipients; ou=X; o=Y" equals "cn=Recipients,OU=X,O=Y".
bool sameDn(const QList<Rdn>& a, const QString& b) {
  QString canonical;
  return canonicalDn(b, canonical) && formatDn(a).compare(canonical, Qt::CaseInsensitive) == 0;
}

}  // namespace

HRESULT bindExchange(const AdsPath& path, std::unique_ptr<Node>& out) {
  Site site;
  // The server may carry a port, which is cut off for the site lookup ("mail1:389" gives "mail1"),
  // while the nodes receive the server as written.
  if (path.server.isEmpty() || !exchangestore::siteOf(path.server.section(QLatin1Char(':'), 0, 0), site))
    return HRESULT_SERVER_NOT_OPERATIONAL;
  if (const HRESULT hr = reachServer(site); hr != S_OK) return hr;
  QList<Rdn> dn;
  if (!parseDn(path.dn, dn)) return E_ADS_BAD_PATHNAME;
  const QString container = containerDn(site);
  if (sameDn(dn, container)) {
    out = std::make_unique<RecipientsNode>(path.server, site);
    return S_OK;
  }
  // What follows the first relative name must be the container itself, so a DN two levels below it
  // finds nothing.
  if (dn.size() < 2 || !sameDn(dn.mid(1), container)) return HRESULT_NO_SUCH_OBJECT;
  std::unique_ptr<Node> recipients = std::make_unique<RecipientsNode>(path.server, site);
  // child parses its name as text, so the parsed name is formatted with its escapes again. The
  // temporary container can go afterwards because the recipient has its own copies of server and
  // site.
  return recipients->child(kRecipientClass, formatRdn(dn.first()), out);
}

namespace {

// The recipient at adsPath with its stored row.
HRESULT recipientAt(const QString& adsPath, Site& site, Recipient& out) {
  AdsPath parsed;
  if (const HRESULT hr = parseAdsPath(adsPath, parsed); hr != S_OK) return hr;
  std::unique_ptr<Node> node;
  if (const HRESULT hr = bindExchange(parsed, node); hr != S_OK) return hr;
  // A path to the container binds too, but only a recipient has an access list. Past this check
  // the DN is known to start with a "cn=alias" name, which the lookup below relies on.
  if (node->className() != kRecipientClass) return HRESULT_NO_SUCH_OBJECT;
  QList<Rdn> dn;
  // The bind has already parsed this DN and resolved this server; both steps are repeated because
  // a Node does not give out its row or site.
  parseDn(parsed.dn, dn);
  exchangestore::siteOf(parsed.server.section(QLatin1Char(':'), 0, 0), site);
  return exchangestore::find(site, dn.first().first().value, out) ? S_OK : HRESULT_NO_SUCH_OBJECT;
}

}  // namespace

HRESULT GetRecipientAcl(const QString& adsPath, std::vector<RecipientAce>& out) {
  return guarded([&]() -> HRESULT {
    Site site;
    Recipient r;
    if (const HRESULT hr = recipientAt(adsPath, site, r); hr != S_OK) return hr;
    // Cleared only after the lookup succeeds, so a failed call leaves the caller's entries alone.
    out.clear();
    for (const QString& line : r.acl.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      const QStringList f = line.split(QLatin1Char('|'));
      // A stored line is trustee, mask and type: "DOM\x|8|0" allows DOM\x to send as the
      // recipient. Lines without exactly three fields are left out.
      if (f.size() == 3) out.push_back({f[0], f[1].toInt(), f[2].toInt()});
    }
    return S_OK;
  });
}

HRESULT SetRecipientAcl(const QString& adsPath, const std::vector<RecipientAce>& aces) {
  return guarded([&]() -> HRESULT {
    Site site;
    Recipient r;
    if (const HRESULT hr = recipientAt(adsPath, site, r); hr != S_OK) return hr;
    if (const Status fault = world::injectedFault("WriteDescriptor", site.server)) return HRESULT_FROM_WIN32(fault);
    QStringList lines;
    for (const RecipientAce& a : aces) {
      // These two characters separate fields and entries in the stored text, so a trustee
      // containing one would read back as something else. Refusing it here, before the update,
      // keeps the old list whole.
      if (a.trustee.contains(QLatin1Char('|')) || a.trustee.contains(QLatin1Char('\n'))) return E_INVALIDARG;
      lines << a.trustee + QLatin1Char('|') + QString::number(a.accessMask) + QLatin1Char('|') + QString::number(a.aceType);
    }
    // An empty list becomes an empty text, which GetRecipientAcl reads back as no entries.
    r.acl = lines.join(QLatin1Char('\n'));
    exchangestore::update(r);
    return S_OK;
  });
}

}  // namespace platform::adsi
