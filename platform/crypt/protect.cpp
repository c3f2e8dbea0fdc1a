/*
 * Seals text into a self-contained block of bytes and opens it again, loading the key from its
 * file on each call. Sealing may create that file; opening does not, since a new key could not
 * open old data. The block carries its own format byte and nonce, so opening it needs nothing but
 * the block and the key. The configured path is shared by all callers and is read and set under a
 * mutex.
 */
#include "platform/crypt/protect.h"

#include "platform/crypt/keyfile_p.h"
#include "platform/crypt/sodium_p.h"

#include <QDir>

#include <mutex>

namespace platform::crypt {
namespace {

// Layout of protected data: a format byte, the nonce, the sealed text.
constexpr char kFormat = 1;
// One format byte and a 24-byte nonce make 25, the offset where the sealed text starts.
constexpr size_t kHeader = 1 + crypto_secretbox_NONCEBYTES;

std::mutex mutex;
QString configuredPath;

void report(QString* error, const QString& message) {
  if (error) *error = message;
}

// Wipes a buffer that held clear text when it goes.
struct Wiped {
  QByteArray bytes;
  ~Wiped() {
    if (!bytes.isEmpty()) explicit_bzero(bytes.data(), size_t(bytes.size()));
  }
};

}  // namespace

QString keyFilePath() {
  {
    std::lock_guard lock(mutex);
    if (!configuredPath.isEmpty()) return configuredPath;
  }
  QString base = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
  return base + QStringLiteral("/corvana/key");
}

void setKeyFilePath(const QString& path) {
  std::lock_guard lock(mutex);
  configuredPath = path;
}

QByteArray protect(const QString& text, QString* error) {
  detail::Key key;
  QString why;
  if (!detail::loadKey(keyFilePath(), detail::IfMissing::Create, key, why)) {
    report(error, why);
    return {};
  }
  Wiped clear{text.toUtf8()};
  // The block is 25 header bytes, 16 for the authentication tag, and the text: 9 bytes of text
  // give 50. Even an empty text gives 41, so an empty result always means failure.
  QByteArray out(qsizetype(kHeader + crypto_secretbox_MACBYTES) + clear.bytes.size(), '\0');
  auto* bytes = reinterpret_cast<unsigned char*>(out.data());
  bytes[0] = kFormat;
  unsigned char* nonce = bytes + 1;
  const detail::Sodium& sodium = *detail::sodium();  // loaded: loadKey succeeded
  // Each call needs its own nonce: using one twice under the same key would reveal how the two
  // texts relate.
  sodium.randomBytes(nonce, crypto_secretbox_NONCEBYTES);
  sodium.secretboxEasy(bytes + kHeader, reinterpret_cast<const unsigned char*>(clear.bytes.constData()),
                        size_t(clear.bytes.size()), nonce, key.data());
  return out;
}

bool unprotect(const QByteArray& data, QString& text, QString* error) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
  // The length test comes first, so that the format byte exists when it is read and the size of
  // the clear buffer below cannot go negative.
  if (size_t(data.size()) < kHeader + crypto_secretbox_MACBYTES || bytes[0] != kFormat) {
    report(error, QStringLiteral("The protected data is damaged."));
    return false;
  }
  detail::Key key;
  QString why;
  if (!detail::loadKey(keyFilePath(), detail::IfMissing::Fail, key, why)) {
    report(error, why);
    return false;
  }
  Wiped clear{QByteArray(data.size() - qsizetype(kHeader + crypto_secretbox_MACBYTES), '\0')};
  // The tag is verified here, and text is assigned only after that, which is what leaves the
  // caller's text alone on failure.
  if (detail::sodium()->secretboxOpenEasy(reinterpret_cast<unsigned char*>(clear.bytes.data()), bytes + kHeader,
                                 size_t(data.size()) - kHeader, bytes + 1, key.data()) != 0) {
    report(error, QStringLiteral("The protected data was changed or made under another key."));
    return false;
  }
  text = QString::fromUtf8(clear.bytes);
  return true;
}

}  // namespace platform::crypt
