#include "platform/outside/jqttservstore_p.h"

#include "platform/world/db.h"
#include "platform/world/internal.h"

namespace platform::outside::jqttservstore {

using world::Stmt;

std::optional<QVariant> setting(qint64 accountId, qint32 configClass) {
  Stmt s(world::db(), "SELECT number, text FROM tssettings WHERE accountId = ?1 AND class = ?2");
  s.bind(1, accountId).bind(2, configClass);
  if (!s.step()) return std::nullopt;
  if (!s.isNull(0)) return QVariant(qint32(s.integer(0)));
  return QVariant(s.text(1));
}

void store(qint64 accountId, qint32 configClass, const QVariant& value) {
  Stmt s(world::db(), "INSERT INTO tssettings (accountId, class, number, text) VALUES (?1, ?2, ?3, ?4) "
                      "ON CONFLICT (accountId, class) DO UPDATE SET number = excluded.number, text = excluded.text");
  s.bind(1, accountId).bind(2, configClass);
  if (value.typeId() == QMetaType::QString) s.bindNull(3).bind(4, value.toString());
  else s.bind(3, qint64(value.toInt())).bindNull(4);
  s.exec();
}

}  // namespace platform::outside::jqttservstore
