/*
 * Obtains the per-user key from a file on disk, and refuses it unless ownership and mode bits show
 * that no other user can have read or changed it. A load gets the crypto library first, then
 * checks or makes the folder, then makes a key if asked and nothing is there, and last reads the
 * file. A freshly made key is read back through the same checks as an old one. The step that fails
 * puts its reason in the caller's error text and ends the load.
 */
#include "platform/crypt/keyfile_p.h"

#include "platform/crypt/sodium_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::crypt::detail {
namespace {

// Drops the file-type bits and pads to three octal digits behind a fixed 0, so an st_mode of
// 0100644 reads "0644".
QString octal(mode_t mode) { return QStringLiteral("0%1").arg(mode & 07777, 3, 8, QLatin1Char('0')); }

// Reads errno, so it must be called before another system call can overwrite the value.
QString systemError(const QString& what, const QString& path) {
  return QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errno)));
}

// Owns one descriptor and closes it on every way out. Copying is deleted because two owners would
// close the same number twice; a negative value is a failed open and is left alone.
class Fd {
public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

private:
  int fd_;
};

// The folder must exist (we make it 0700) and be writable by its owner only.
bool prepareFolder(const QString& folder, bool create, QString& error) {
  const QByteArray native = QFile::encodeName(folder);
  struct stat st {};
  if (::stat(native.constData(), &st) != 0) {
    if (!create) {
      error = systemError(QStringLiteral("Cannot use the key folder"), folder);
      return false;
    }
    // Only the last folder is made with 0700; its parents get default permissions. EEXIST is
    // accepted because another process may have made the folder since the first stat, and the
    // second stat lets the checks below judge what is really there.
    if (!QDir().mkpath(QFileInfo(folder).absolutePath()) || (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) ||
        ::stat(native.constData(), &st) != 0) {
      error = systemError(QStringLiteral("Cannot create the key folder"), folder);
      return false;
    }
  }
  // 022 is the write bit for group and others: 0755 passes, 0775 leaves 020 and is refused.
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 022)) {
    error = QStringLiteral("The key folder %1 (mode %2) can be changed by other users; Corvana keeps its key only in "
                           "a folder that is yours alone (mode 0700).")
                .arg(folder, octal(st.st_mode));
    return false;
  }
  return true;
}

bool readKey(const QString& path, Key& key, QString& error) {
  // O_NOFOLLOW refuses a symbolic link as the file itself. The checks below use fstat on the open
  // descriptor, so the file judged is the file read even if the path changes meanwhile.
  Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) {
    error = systemError(QStringLiteral("Cannot open the key file"), path);
    return false;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    error = QStringLiteral("The key file %1 is not a file of yours.").arg(path);
    return false;
  }
  if (st.st_mode & 077) {
    error = QStringLiteral("The key file %1 can be read or changed by other users (mode %2); Corvana uses it only "
                           "with mode 0600.")
                .arg(path, octal(st.st_mode));
    return false;
  }
  if (st.st_size != off_t(Key::size()) || ::read(fd.get(), key.data(), Key::size()) != ssize_t(Key::size())) {
    error = QStringLiteral("The key file %1 is damaged: it must hold exactly %2 bytes.").arg(path).arg(Key::size());
    return false;
  }
  return true;
}

// Writes a new key beside the target and links it into place, so the key
// file appears whole or not at all, and a key made by another process at
// the same moment wins over ours.
bool createKey(const Sodium& sodium, const QString& path, QString& error) {
  Key fresh;
  sodium.randomBytes(fresh.data(), Key::size());
  const QByteArray target = QFile::encodeName(path);
  // The process id keeps two processes off the same temporary name. A leftover with that name is
  // removed first, since O_EXCL would fail on it.
  const QByteArray temp = target + ".new." + QByteArray::number(qint64(::getpid()));
  ::unlink(temp.constData());
  {
    Fd fd(::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0 || ::write(fd.get(), fresh.data(), Key::size()) != ssize_t(Key::size()) ||
        ::fsync(fd.get()) != 0) {
      error = systemError(QStringLiteral("Cannot write the key file"), path);
      ::unlink(temp.constData());
      return false;
    }
  }
  // link, unlike rename, never replaces an existing target. EEXIST therefore means another key is
  // already in place, which counts as success: loadKey then reads that key and the fresh one is
  // dropped.
  const bool linked = ::link(temp.constData(), target.constData()) == 0 || errno == EEXIST;
  if (!linked) error = systemError(QStringLiteral("Cannot create the key file"), path);
  ::unlink(temp.constData());
  return linked;
}

}  // namespace

bool loadKey(const QString& path, IfMissing ifMissing, Key& key, QString& error) {
  const Sodium* sodium = detail::sodium();
  if (!sodium) {
    error = QStringLiteral("The cryptography library could not start.");
    return false;
  }
  const bool create = ifMissing == IfMissing::Create;
  if (!prepareFolder(QFileInfo(path).absolutePath(), create, error)) return false;
  // exists() follows links and is false for a dangling one, so the link test is needed to leave
  // such a path to readKey, which reports it.
  if (create && !QFileInfo::exists(path) && !QFileInfo(path).isSymLink() && !createKey(*sodium, path, error)) return false;
  return readKey(path, key, error);
}

}  // namespace platform::crypt::detail
