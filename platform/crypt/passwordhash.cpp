/*
 * Makes and checks salted one-way password hashes kept as three-part text. Making one draws a new
 * random salt; checking one takes the salt from the stored text, runs the same digest over the
 * offered password and compares the results. When the crypto library is not available, making
 * gives an empty string and checking answers false.
 */
#include "platform/crypt/passwordhash_p.h"

#include <QByteArray>
#include <QStringList>

#include "platform/crypt/sodium_p.h"

namespace platform::crypt {
namespace {

constexpr qsizetype kSaltBytes = 16;
constexpr qsizetype kHashBytes = crypto_generichash_BYTES;


// BLAKE2b of the UTF-8 text, keyed with the salt. Empty when it cannot be made.
QByteArray digest(const detail::Sodium& sodium, const QByteArray& salt, const QString& password) {
  const QByteArray text = password.toUtf8();
  QByteArray out(kHashBytes, '\0');
  // A salt decoded from stored text can have any length, so it is checked before it serves as the
  // key. The empty result makes passwordMatches answer false.
  if (salt.size() != kSaltBytes ||
      sodium.genericHash(reinterpret_cast<unsigned char*>(out.data()), size_t(out.size()),
                         reinterpret_cast<const unsigned char*>(text.constData()), size_t(text.size()),
                         reinterpret_cast<const unsigned char*>(salt.constData()), size_t(salt.size())) != 0)
    return {};
  return out;
}

}  // namespace

QString passwordHash(const QString& password) {
  const detail::Sodium* sodium = detail::sodium();
  if (!sodium) return {};
  QByteArray salt(kSaltBytes, '\0');
  sodium->randomBytes(salt.data(), size_t(salt.size()));
  // 16 salt bytes give 32 hex digits and 32 hash bytes give 64, so the text is 3 + 32 + 1 + 64 =
  // 100 characters long.
  return QStringLiteral("b2$%1$%2").arg(QString::fromLatin1(salt.toHex()),
                                         QString::fromLatin1(digest(*sodium, salt, password).toHex()));
}

bool passwordMatches(const QString& hash, const QString& password) {
  const detail::Sodium* sodium = detail::sodium();
  if (!sodium) return false;
  const QStringList parts = hash.split(QLatin1Char('$'));
  if (parts.size() != 3 || parts[0] != QLatin1String("b2")) return false;
  const QByteArray salt = QByteArray::fromHex(parts[1].toLatin1());
  const QByteArray want = QByteArray::fromHex(parts[2].toLatin1());
  const QByteArray got = digest(*sodium, salt, password);
  // The sizes must agree first, because the comparison reads got.size() bytes from both buffers.
  // sodium_memcmp takes the same time wherever the bytes differ.
  return !got.isEmpty() && want.size() == got.size() &&
         sodium->memcmp(want.constData(), got.constData(), size_t(got.size())) == 0;
}

}  // namespace platform::crypt
