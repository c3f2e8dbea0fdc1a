/*
 * Reads and writes one account's terminal-server settings in the tssettings table, where a row
 * holds either a number or a text. Reading looks the user up in the account database of the given
 * computer and remembers the last answer until the world's change counter moves; writing goes
 * straight to the row by account id.
 */
#include "platform/outside/jqttservstore_p.h"

#include "platform/net/samdb_p.h"
#include "platform/world/db.h"
#include "platform/world/internal.h"

namespace platform::outside::jqttservstore {

using world::Stmt;

std::optional<QHash<qint32, QVariant>> userSettings(const world::Target& computer, const QString& user) {
  // A report reads a dozen settings of one user after another: the last
  // user's are kept while the world is unchanged.
  struct Last {
    quint64 counter = ~quint64(0);
    qint64 computer = 0;
    QString user;
    std::optional<QHash<qint32, QVariant>> settings;
  };
  static Last last;
  const quint64 counter = world::db().changeCounter();
  if (counter == last.counter && last.computer == world::rowId(computer) && last.user == user) return last.settings;
  net::sam::Database db;
  if (net::sam::open(computer, db) != NERR_Success) return std::nullopt;   // nothing kept: the next read asks again
  std::optional<QHash<qint32, QVariant>> found;
  const std::optional<net::sam::Account> account = net::sam::find(db, user);
  if (account && account->kind == QLatin1String(net::sam::kUser)) {
    Stmt s(world::db(), "SELECT class, number, text FROM tssettings WHERE accountId = ?1");
    s.bind(1, account->id);
    // Made before the rows are read, so a user with no stored settings gives an empty map and not
    // the nullopt of an unknown user.
    found.emplace();
    while (s.step()) found->insert(qint32(s.integer(0)), s.isNull(1) ? QVariant(s.text(2)) : QVariant(qint32(s.integer(1))));
  }
  last = {counter, world::rowId(computer), user, found};
  return found;
}

void store(qint64 accountId, qint32 configClass, const QVariant& value) {
  Stmt s(world::db(), "INSERT INTO tssettings (accountId, class, number, text) VALUES (?1, ?2, ?3, ?4) "
                      "ON CONFLICT (accountId, class) DO UPDATE SET number = excluded.number, text = excluded.text");
  s.bind(1, accountId).bind(2, configClass);
  // The unused column is set to null, because userSettings takes a row with a null number for a
  // text.
  if (value.typeId() == QMetaType::QString) s.bindNull(3).bind(4, value.toString());
  else s.bind(3, qint64(value.toInt())).bindNull(4);
  s.exec();
}

}  // namespace platform::outside::jqttservstore
