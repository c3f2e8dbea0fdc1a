// Writes a world back out as a fixture document that imports to the same world.
// Every field equal to its column's default is left out, so the document stays
// as small and readable as a hand-written fixture.
#include "platform/world/fixture.h"

#include "platform/registry/regdata.h"
#include "platform/world/accountattrs.h"
#include "platform/world/db.h"
#include "platform/world/world.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <map>
#include <memory>

namespace platform::world {

namespace {

// The controller bits of serverType: 0x8 for the primary and 0x10 for a backup, as import's role
// names pdc and bdc set them.
constexpr qint64 kDcBits = 0x8 | 0x10;

// JSON has no binary type, so bytes go out as base64 in an object, one of the forms the importer's
// bytes() reads.
QJsonValue blobJson(const QByteArray& data) {
  return QJsonObject{{QStringLiteral("base64"), QString::fromLatin1(data.toBase64())}};
}

// A stored value as the fixture spells it. Text columns that hold a JSON array
// (dependencies, insertion strings) are written as that array when it reads back the same.
QJsonValue toJson(const QVariant& v, bool textColumn) {
  // The choice goes by the type of the value itself. The column's declaration matters just for
  // text that may be a JSON array.
  switch (v.typeId()) {
    case QMetaType::LongLong: return QJsonValue(v.toLongLong());
    case QMetaType::Double: return v.toDouble();
    case QMetaType::QByteArray: return blobJson(v.toByteArray());
    case QMetaType::QString: {
      const QString s = v.toString();
      // The array form is used if writing it compactly gives the same text again, because that is
      // how import stores an array. "[1,2]" passes, while "[1, 2]" with its space stays a string
      // and keeps its spelling.
      if (textColumn && s.startsWith(QLatin1Char('['))) {
        const QJsonDocument doc = QJsonDocument::fromJson(s.toUtf8());
        if (doc.isArray() && QString::fromUtf8(doc.toJson(QJsonDocument::Compact)) == s) return doc.array();
      }
      return s;
    }
    default: return QJsonValue::Null;
  }
}

// Import accepts the short and the long root names alike, and a root with no short form here goes
// out unchanged.
QString rootAlias(const QString& root) {
  if (root == QLatin1String("HKEY_LOCAL_MACHINE")) return QStringLiteral("HKLM");
  if (root == QLatin1String("HKEY_USERS")) return QStringLiteral("HKU");
  if (root == QLatin1String("HKEY_CURRENT_USER")) return QStringLiteral("HKCU");
  return root;
}

// A string is REG_SZ and a number REG_DWORD; every other type is {"type", "value"}.
QJsonValue registryJson(quint32 type, const QByteArray& data) {
  using namespace platform::registry;
  // One closing NUL is dropped if the decoded string ends in one; any before it stay part of the
  // text.
  auto text = [&] {
    QString s = decodeString(data);
    if (s.endsWith(QChar(0))) s.chop(1);
    return s;
  };
  auto typed = [&](const QJsonValue& value) { return QJsonObject{{QStringLiteral("type"), typeName(type)}, {QStringLiteral("value"), value}}; };
  switch (type) {
    case REG_SZ: return text();
    case REG_DWORD: return qint64(decodeDword(data));
    case REG_EXPAND_SZ: return typed(text());
    // A number past the signed range comes out negative: all 64 bits set is written as -1. Import
    // takes the whole signed range and casts it back to the same bits.
    case REG_QWORD: return typed(qint64(decodeQword(data)));
    case REG_MULTI_SZ: return typed(QJsonArray::fromStringList(decodeMultiString(data)));
    default: return typed(blobJson(data));
  }
}

// Serves one export. It keeps statements, column defaults and rights between calls, and the rights
// make the order of the sections matter.
class Exporter {
public:
  explicit Exporter(Db& db) : db_(db) {}

  QJsonObject run() {
    QJsonObject out;
    // The row's id is left out because import sets it to 1 itself, and of the rows found just the
    // first is written.
    const QJsonArray local = rows("local", nullptr, 0, {QStringLiteral("id")});
    if (!local.isEmpty()) out.insert(QStringLiteral("local"), local.first());
    // Domains have to come before computers: writing a domain's accounts fills foreignRights_, and
    // the domain's controller takes the rights from there.
    putArray(out, "domains", domains());
    putArray(out, "computers", computers());
    putArray(out, "recipients", rows("recipients", nullptr, 0, {QStringLiteral("id")}));
    putArray(out, "faults", rows("faults", nullptr, 0, {QStringLiteral("id")}));
    return out;
  }

private:
  // What fields() needs to know of a table, read once per table.
  struct Columns {
    QHash<QString, QVariant> defaults;   // column -> default value (null when none)
    QSet<QString> text;                  // columns declared TEXT
  };
  // An account database; id 0 means that none was found.
  struct Sam {
    qint64 id = 0;
    QString sid;
  };

  Db& db_;
  QHash<QString, Columns> columns_;
  // Keyed by SQL text, so a callback must not run the same text as the query that called it: both
  // would step one statement.
  std::map<QString, std::unique_ptr<Stmt>> statements_;
  QHash<qint64, QJsonArray> foreignRights_;   // sam -> rights of SIDs that are none of its accounts

  // An empty list is left out, which import reads the same way as a list with no entries.
  static void putArray(QJsonObject& o, const char* key, const QJsonArray& a) {
    if (!a.isEmpty()) o.insert(QLatin1String(key), a);
  }

  Stmt& statement(const QString& sql) {
    auto& slot = statements_[sql];
    if (!slot) slot = std::make_unique<Stmt>(db_, sql.toUtf8().constData());
    return *slot;
  }

  // Runs a cached query and hands each row to f; the statement is reset afterwards.
  template <typename F>
  void query(const QString& sql, qint64 arg, F&& f) {
    // The statement is shared through the cache, so it is reset on every way out. One left in the
    // middle of its rows would go on from there at its next use.
    Stmt& s = statement(sql);
    s.bind(1, arg);
    try {
      while (s.step()) f(s);
    } catch (...) {
      s.reset();
      throw;
    }
    s.reset();
  }

  // The answer refers into the hash, so it must not be held while another table's columns are
  // being added.
  const Columns& columns(const QString& table) {
    auto it = columns_.find(table);
    if (it != columns_.end()) return *it;
    Columns c;
    Stmt info(db_, QStringLiteral("PRAGMA table_info(%1)").arg(table).toUtf8().constData());
    while (info.step()) {
      const QString name = info.text(1);
      if (info.text(2).compare(QLatin1String("TEXT"), Qt::CaseInsensitive) == 0) c.text.insert(name);
      QVariant def;
      if (!info.isNull(4)) {
        // The schema gives a default as SQL text, quotes included. Selecting it yields the value
        // as SQLite would store it, so a default written 'x' compares as x.
        Stmt d(db_, (QStringLiteral("SELECT ") + info.text(4)).toUtf8().constData());
        if (d.step()) def = d.value(0);
      }
      c.defaults.insert(name, def);
    }
    return *columns_.insert(table, c);
  }

  // The current row as fixture fields: every column but those in skip, leaving
  // out values equal to the column's default unless the field is in keep.
  QJsonObject fields(const QString& table, const Stmt& s, const QSet<QString>& skip, const QSet<QString>& keep = {}) {
    const Columns& cols = columns(table);
    QJsonObject o;
    for (int i = 0; i < s.columnCount(); ++i) {
      const QString name = s.columnName(i);
      if (skip.contains(name)) continue;
      const QVariant v = s.value(i);
      const QVariant def = cols.defaults.value(name);
      // A null is left out just where the default is null too. A null in a column with another
      // default is written as null, since without the field import would let the default in.
      if (!keep.contains(name) && (v.isNull() ? def.isNull() : v == def)) continue;
      o.insert(name, toJson(v, cols.text.contains(name)));
    }
    return o;
  }

  // Rows of table under one parent (all rows when parentColumn is null), in insertion order.
  template <typename F>
  QJsonArray rows(const char* table, const char* parentColumn, qint64 parentId, QSet<QString> skip, F&& extra,
                  const QSet<QString>& keep = {}, const char* order = "rowid") {
    QString sql = QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table));
    if (parentColumn) {
      sql += QStringLiteral(" WHERE %1 = ?1").arg(QLatin1String(parentColumn));
      // The nesting in the document already names the parent, and import fills this column from
      // it.
      skip.insert(QLatin1String(parentColumn));
    }
    sql += QStringLiteral(" ORDER BY ") + QLatin1String(order);
    QJsonArray out;
    const QString t = QString::fromLatin1(table);
    // extra runs while s still stands on its row, so it can read the row's id and query the
    // children with it.
    query(sql, parentId, [&](Stmt& s) {
      QJsonObject o = fields(t, s, skip, keep);
      extra(o, s);
      out.append(o);
    });
    return out;
  }

  QJsonArray rows(const char* table, const char* parentColumn, qint64 parentId, const QSet<QString>& skip,
                  const QSet<QString>& keep = {}, const char* order = "rowid") {
    return rows(table, parentColumn, parentId, skip, [](QJsonObject&, const Stmt&) {}, keep, order);
  }

  // ---- domains ----

  QJsonArray domains() {
    QJsonArray out;
    query(QStringLiteral("SELECT * FROM domains ORDER BY id"), 0, [&](Stmt& s) {
      const qint64 id = s.integer(0);
      // sid is written even at its default, because import derives one from the name when the
      // field is absent.
      QJsonObject d = fields(QStringLiteral("domains"), s, {QStringLiteral("id")}, {QStringLiteral("sid")});
      const QString netbios = d.value(QLatin1String("netbios")).toString();
      // fields() leaves out a kind equal to its default, so a kind that is not there is taken as
      // "ad", just as import does.
      const QString kind = d.value(QLatin1String("kind")).toString(QStringLiteral("ad"));
      putArray(d, "trusts", rows("trusts", "domainId", id, {}));
      // A workgroup ends here: import refuses accounts, a directory, controllers or a policy on
      // one.
      if (kind == QLatin1String("workgroup")) {
        out.append(d);
        return;
      }
      putArray(d, "controllers", controllers(netbios));
      Sam sam;
      query(QStringLiteral("SELECT id FROM sams WHERE domainId = ?1"), id, [&](Stmt& q) { sam.id = q.integer(0); });
      sam.sid = d.value(QLatin1String("sid")).toString();
      if (sam.id) {
        putPolicy(d, sam.id);
        // The same test as on import: an "ad" domain with a dn has a directory. For it, accounts
        // with an object go out as directory entries and the rest stay in "accounts".
        const bool directory = kind == QLatin1String("ad") && !d.value(QLatin1String("dn")).toString().isEmpty();
        putArray(d, "accounts", accounts(sam, directory));
        if (directory) putArray(d, "directory", directoryEntries(id, sam));
      }
      out.append(d);
    });
    return out;
  }

  QJsonArray controllers(const QString& netbios) {
    QJsonArray out;
    // The primary comes first because import takes the first name as the primary. Types 0x10 and
    // 0x8 sort as 0 and 8 in descending order, so the second one leads.
    Stmt& s = statement(QStringLiteral("SELECT name FROM computers WHERE domain = ?1 AND serverType & %1 "
                                       "ORDER BY serverType & 8 DESC, id").arg(kDcBits));
    s.bind(1, netbios);
    while (s.step()) out.append(s.text(0));
    s.reset();
    return out;
  }

  void putPolicy(QJsonObject& o, qint64 samId) {
    // The policy is the database's own row without its keys. If every remaining column is at its
    // default the object is empty and nothing is written.
    const QJsonArray policy = rows("sams", "id", samId, {QStringLiteral("domainId"), QStringLiteral("computerId")});
    if (!policy.isEmpty() && !policy.first().toObject().isEmpty()) o.insert(QStringLiteral("policy"), policy.first());
  }

  // ---- accounts ----

  // The accounts of a database; with directory set, only those without a directory object
  // (the others are written as directory entries).
  QJsonArray accounts(const Sam& sam, bool directory) {
    QString sql = QStringLiteral("SELECT * FROM accounts a WHERE samId = ?1");
    if (directory) sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM dirobjects d WHERE d.accountId = a.id)");
    QJsonArray out;
    // Run here for its effect: the rights it sets aside are written later, by computer().
    collectForeignRights(sam);
    query(sql + QStringLiteral(" ORDER BY id"), sam.id, [&](Stmt& s) { out.append(account(sam, s)); });
    return out;
  }

  QJsonObject account(const Sam& sam, const Stmt& s) {
    // The password goes out under another name and builtin by a rule of its own; the two ids are
    // made anew on import.
    static const QSet<QString> kSkip = {QStringLiteral("id"), QStringLiteral("samId"), QStringLiteral("password"),
                                        QStringLiteral("builtin")};
    // Kept even at their defaults: import demands a name, would issue a new RID, and gives an
    // account that is not a user other flags when the field is absent.
    static const QSet<QString> kKeep = {QStringLiteral("name"), QStringLiteral("rid"), QStringLiteral("flags")};
    QJsonObject o = fields(QStringLiteral("accounts"), s, kSkip, kKeep);
    const qint64 id = s.integer(0);
    const bool builtin = s.integer(columnIndex(s, "builtin")) != 0;
    // Without this field import infers builtin from the name of a "local" account. Writing it
    // whenever kind is present keeps a false one false, even if the name is that of a builtin
    // alias.
    if (builtin || o.contains(QLatin1String("kind"))) o.insert(QStringLiteral("builtin"), builtin);
    const QString hash = s.text(columnIndex(s, "password"));
    // Under this name import stores the text as it stands; under "password" it would hash the
    // hash.
    if (!hash.isEmpty()) o.insert(QStringLiteral("passwordHash"), hash);

    QJsonArray members;
    // Members are written as SIDs, which import takes without looking up an account.
    query(QStringLiteral("SELECT sid FROM members WHERE groupId = ?1 ORDER BY rowid"), id,
          [&](Stmt& m) { members.append(m.text(0)); });
    putArray(o, "members", members);

    // Rights are stored by SID and not by account id, so the account's SID has to be built before
    // they can be found.
    const QString sid = accountSid(sam, builtin, s.integer(columnIndex(s, "rid")));
    QJsonArray rights;
    Stmt& r = statement(QStringLiteral("SELECT name FROM rights WHERE samId = ?1 AND sid = ?2 ORDER BY rowid"));
    r.bind(1, sam.id).bind(2, sid);
    while (r.step()) rights.append(r.text(0));
    r.reset();
    putArray(o, "rights", rights);
    return o;
  }

  // Answers -1 when the row has no column of that name.
  static int columnIndex(const Stmt& s, const char* name) {
    for (int i = 0; i < s.columnCount(); ++i)
      if (s.columnName(i) == QLatin1String(name)) return i;
    return -1;
  }

  // A builtin account's SID does not depend on its database: RID 544 gives S-1-5-32-544
  // everywhere, while others are numbered under the database's own SID.
  static QString accountSid(const Sam& sam, bool builtin, qint64 rid) {
    return (builtin ? QStringLiteral("S-1-5-32") : sam.sid) + QLatin1Char('-') + QString::number(rid);
  }

  // Rights held by SIDs that are none of the database's own accounts: the
  // fixture lists them with the computer that holds the database.
  void collectForeignRights(const Sam& sam) {
    QSet<QString> own;
    query(QStringLiteral("SELECT builtin, rid FROM accounts WHERE samId = ?1"), sam.id,
          [&](Stmt& a) { own.insert(accountSid(sam, a.integer(0) != 0, a.integer(1))); });
    QJsonArray out;
    QString current;
    QJsonArray names;
    // Closes the list of one SID. With no names gathered it adds nothing, which covers the first
    // row and a database without such rights.
    auto flush = [&] {
      if (!names.isEmpty()) out.append(QJsonObject{{QStringLiteral("account"), current}, {QStringLiteral("rights"), names}});
      names = QJsonArray();
    };
    // Sorting by SID puts a SID's rights next to each other, so a change of SID marks the end of a
    // group.
    query(QStringLiteral("SELECT sid, name FROM rights WHERE samId = ?1 ORDER BY sid, rowid"), sam.id, [&](Stmt& r) {
      if (own.contains(r.text(0))) return;
      if (r.text(0) != current) flush();
      current = r.text(0);
      names.append(r.text(1));
    });
    flush();
    if (!out.isEmpty()) foreignRights_.insert(sam.id, out);
  }

  // ---- directory ----

  // Every object under the domain's root, parents before children.
  QJsonArray directoryEntries(qint64 domainId, const Sam& sam) {
    QJsonArray out;
    // Each path is made of ids padded to 12 digits, so text order is number order (000000000009
    // before 000000000010) and a parent's path, being a prefix, sorts before its children's. The
    // root has the empty path and is left out, because import creates it from the domain's dn.
    query(QStringLiteral(
              "WITH RECURSIVE tree(id, path) AS ("
              "  SELECT id, '' FROM dirobjects WHERE domainId = ?1 AND parentId IS NULL"
              "  UNION ALL SELECT d.id, tree.path || printf('%012d', d.id) FROM dirobjects d JOIN tree ON d.parentId = tree.id) "
              "SELECT o.id, o.dn, o.objectClass, o.guid, o.accountId FROM tree JOIN dirobjects o ON o.id = tree.id "
              "WHERE tree.path <> '' ORDER BY tree.path"),
          domainId, [&](Stmt& s) { out.append(directoryEntry(sam, s)); });
    return out;
  }

  QJsonObject directoryEntry(const Sam& sam, const Stmt& s) {
    const qint64 id = s.integer(0);
    QJsonObject e{{QStringLiteral("dn"), s.text(1)}, {QStringLiteral("objectGUID"), s.text(3)}};
    QJsonArray classes;
    query(QStringLiteral("SELECT value FROM dirattrs WHERE objectId = ?1 AND name = 'objectClass' ORDER BY ord"), id,
          [&](Stmt& c) { classes.append(c.text(0)); });
    // An object without stored classes gets the two that import would give to a single class name.
    if (classes.isEmpty()) classes = {QStringLiteral("top"), s.text(2)};
    e.insert(QStringLiteral("objectClass"), classes);

    const bool linked = !s.isNull(4);
    if (linked) putAccountAttributes(e, sam, s.integer(4));

    // Compared in lower case. These fields are already written above or have a meaning of their
    // own on import, so an attribute of the same name must not overwrite them.
    static const QSet<QString> kReserved = {QStringLiteral("dn"), QStringLiteral("objectclass"), QStringLiteral("objectguid"),
                                            QStringLiteral("password"), QStringLiteral("account")};
    QString name;
    QJsonArray values;
    auto flush = [&] {
      // A single value stands without an array, which import reads as the value at position 0.
      if (!values.isEmpty()) e.insert(name, values.size() == 1 ? values.first() : QJsonValue(values));
      values = QJsonArray();
    };
    // Rows come sorted by name, so a name's values are adjacent and a new name closes the list
    // before it.
    query(QStringLiteral("SELECT name, value FROM dirattrs WHERE objectId = ?1 ORDER BY name, ord"), id, [&](Stmt& a) {
      const QString n = a.text(0);
      if (kReserved.contains(n.toLower()) || (linked && (isAccountAttribute(n) || n.compare(QLatin1String("member"), Qt::CaseInsensitive) == 0)))
        return;
      if (n != name) flush();
      name = n;
      // Text starting with a bracket stays text here: as an array, import would take it for
      // several values of the attribute.
      values.append(toJson(a.value(1), false));
    });
    flush();
    return e;
  }

  static bool isAccountAttribute(const QString& name) {
    for (const auto& a : kAccountAttributes)
      if (name.compare(QLatin1String(a.attribute), Qt::CaseInsensitive) == 0) return true;
    return false;
  }

  // A linked account's fields: those the directory mirrors become its attributes,
  // members its "member" values, the rest its "account" object.
  void putAccountAttributes(QJsonObject& e, const Sam& sam, qint64 accountId) {
    // The fields come from account(), so a column it left out at its default gives no attribute
    // either. Each field used is taken out of acc, and what remains becomes the "account" object.
    QJsonObject acc;
    query(QStringLiteral("SELECT * FROM accounts WHERE id = ?1"), accountId, [&](Stmt& s) { acc = account(sam, s); });
    for (const auto& a : kAccountAttributes) {
      const QString column = QLatin1String(a.column);
      if (acc.contains(column)) e.insert(QLatin1String(a.attribute), acc.take(column));
    }
    if (acc.contains(QLatin1String("members"))) e.insert(QStringLiteral("member"), acc.take(QStringLiteral("members")));
    if (!acc.isEmpty()) e.insert(QStringLiteral("account"), acc);
  }

  // ---- computers ----

  QJsonArray computers() {
    QJsonArray out;
    query(QStringLiteral("SELECT * FROM computers ORDER BY id"), 0, [&](Stmt& s) { out.append(computer(s)); });
    return out;
  }

  QJsonObject computer(const Stmt& s) {
    const qint64 id = s.integer(0);
    QJsonObject c = fields(QStringLiteral("computers"), s, {QStringLiteral("id")}, {QStringLiteral("sid")});
    const QSet<QString> skip = {QStringLiteral("id")};
    putArray(c, "services", rows("services", "computerId", id, skip));
    putArray(c, "shares", rows("shares", "computerId", id, skip, [&](QJsonObject& o, const Stmt& share) {
               // ord is left out because import numbers the entries by position; sorting by it
               // keeps that position right.
               putArray(o, "acl", rows("aces", "shareId", share.integer(0), {QStringLiteral("ord")}, {}, "ord"));
             }));
    putArray(c, "sessions", rows("sessions", "computerId", id, skip));
    putArray(c, "openFiles", rows("openfiles", "computerId", id, skip));
    putArray(c, "printers", rows("printers", "computerId", id, skip, [&](QJsonObject& o, const Stmt& printer) {
               putArray(o, "jobs", rows("printjobs", "printerId", printer.integer(0), {}));
             }));
    putArray(c, "atJobs", rows("atjobs", "computerId", id, {}));
    putArray(c, "messages", rows("messages", "computerId", id, skip));
    putArray(c, "volumes", rows("volumes", "computerId", id, {}));
    putArray(c, "files", rows("files", "computerId", id, {}));
    putArray(c, "logs", rows("logs", "computerId", id, skip, [&](QJsonObject& o, const Stmt& log) {
               // The record number is kept even at its default, as import would otherwise count on
               // from the record before.
               putArray(o, "records", rows("events", "logId", log.integer(0), {}, {QStringLiteral("recordNumber")}, "recordNumber"));
             }));

    Sam sam;
    query(QStringLiteral("SELECT id FROM sams WHERE computerId = ?1"), id, [&](Stmt& q) { sam.id = q.integer(0); });
    if (sam.id) {
      sam.sid = c.value(QLatin1String("sid")).toString();
      putPolicy(c, sam.id);
      putArray(c, "accounts", accounts(sam, false));
      // take() removes the rights as it hands them over, so they are written once: a domain's
      // second controller finds nothing left.
      putArray(c, "rights", foreignRights_.take(sam.id));
    } else if (s.integer(columnIndex(s, "serverType")) & kDcBits) {
      // The first controller of a domain carries the rights of the domain's database.
      query(QStringLiteral("SELECT s.id FROM sams s JOIN domains d ON d.id = s.domainId WHERE d.netbios = "
                           "(SELECT domain FROM computers WHERE id = ?1)"),
            id, [&](Stmt& q) { putArray(c, "rights", foreignRights_.take(q.integer(0))); });
    }
    putRegistry(c, id);
    return c;
  }

  void putRegistry(QJsonObject& c, qint64 computerId) {
    QHash<qint64, QString> paths;
    QSet<qint64> parents;
    std::vector<qint64> order;
    // Ordered by id so that a parent's path is known before its children need it; import writes
    // parents first.
    query(QStringLiteral("SELECT id, parentId, name FROM regkeys WHERE computerId = ?1 ORDER BY id"), computerId, [&](Stmt& k) {
      const qint64 id = k.integer(0);
      if (k.isNull(1)) {
        paths.insert(id, rootAlias(k.text(2)));
      } else {
        paths.insert(id, paths.value(k.integer(1)) + QLatin1Char('\\') + k.text(2));
        parents.insert(k.integer(1));
      }
      order.push_back(id);
    });
    QHash<qint64, QJsonObject> values;
    query(QStringLiteral("SELECT v.keyId, v.name, v.type, v.data FROM regvalues v JOIN regkeys k ON k.id = v.keyId "
                         "WHERE k.computerId = ?1 ORDER BY v.keyId, v.ord"),
          computerId, [&](Stmt& v) { values[v.integer(0)].insert(v.text(1), registryJson(quint32(v.integer(2)), v.blob(3))); });
    QJsonObject registry;
    // A key with neither values nor children would be lost if it were not written. One that has
    // just children is left out, since import creates each key along a path.
    for (qint64 id : order)
      if (values.contains(id) || !parents.contains(id)) registry.insert(paths.value(id), values.value(id));
    if (!registry.isEmpty()) c.insert(QStringLiteral("registry"), registry);
  }
};

}  // namespace

QJsonObject exportFixture(Db& db) { return Exporter(db).run(); }

// Exports the current world. A database error gives an empty object and, when error is not null,
// its message.
QJsonObject exportWorld(QString* error) {
  try {
    return exportFixture(db());
  } catch (const DbError& e) {
    if (error) *error = e.message;
    return {};
  }
}

}  // namespace platform::world
