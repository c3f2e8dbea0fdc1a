// Telling an Access file by its first page, and reading one through the
// mdbtools reader, loaded beside the platform when first needed.
#include "platform/jet/mdbreader_p.h"
#include "platform/runtime/besideplatform_p.h"

#include <QFile>

#include <atomic>

namespace platform::jet::mdb {

namespace {

std::atomic<AccessFileReader> reader{nullptr};

}  // namespace

void installAccessFileReader(AccessFileReader r) { reader.store(r); }

bool looksLikeAccessFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = file.read(32);
  return head.size() >= 19 && head.startsWith(QByteArray("\x00\x01\x00\x00", 4)) &&
         (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB");
}

bool readAccessFile(const QString& path, std::vector<Table>& out, QString& error) {
  if (!reader.load()) runtime::loadBesidePlatform("libcorvana-platform-mdb.so");
  const AccessFileReader r = reader.load();
  if (!r) {
    out.clear();
    error = QStringLiteral("the reader of Access files (libcorvana-platform-mdb) cannot be loaded.");
    return false;
  }
  return r(path, out, error);
}

}  // namespace platform::jet::mdb
