/*
 * Seals and opens texts against real key files in a temporary folder, and checks what happens when
 * data, key or permissions are wrong. The fixture points the process-wide key path into that
 * folder before each test and resets it afterwards, which keeps the tests off the user's own key.
 */
#include "platform/crypt/protect.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace pc = platform::crypt;

namespace {

class Protect : public ::testing::Test {
protected:
  // Only the path is set. The folder does not exist yet, so the first protect call in a test has
  // to make both folder and file.
  void SetUp() override { pc::setKeyFilePath(keyPath()); }
  void TearDown() override { pc::setKeyFilePath(QString()); }

  QString keyFolder() const { return dir.filePath(QStringLiteral("corvana")); }
  QString keyPath() const { return keyFolder() + QStringLiteral("/key"); }
  static mode_t modeOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    // If stat fails, st stays zeroed and the result is 0, which matches none of the modes expected
    // below.
    return st.st_mode & 07777;
  }
  static void chmodTo(const QString& path, mode_t mode) { ::chmod(QFile::encodeName(path).constData(), mode); }

  QTemporaryDir dir;
};

TEST_F(Protect, RoundTripsAndCreatesAPrivateKeyFile) {
  // The third text has characters of two, three and four UTF-8 bytes. The first round creates the
  // key and the later ones reuse it.
  const QString secrets[] = {QStringLiteral("P@ssw0rd!"), QString(), QStringLiteral(u"p\u00e4ss \u20ac \U0001F511")};
  for (const QString& secret : secrets) {
    QString error;
    const QByteArray sealed = pc::protect(secret, &error);
    ASSERT_FALSE(sealed.isEmpty()) << error.toStdString();
    // Any byte array contains the empty one, so the empty secret is exempt.
    EXPECT_FALSE(sealed.contains(secret.toUtf8()) && !secret.isEmpty());
    // The starting value shows that opening an empty secret really overwrites the text.
    QString back = QStringLiteral("unchanged");
    ASSERT_TRUE(pc::unprotect(sealed, back, &error)) << error.toStdString();
    EXPECT_EQ(back, secret);
  }
  EXPECT_EQ(modeOf(keyPath()), mode_t(0600));
  EXPECT_EQ(modeOf(keyFolder()), mode_t(0700));
  EXPECT_EQ(QFileInfo(keyPath()).size(), 32);
}

TEST_F(Protect, SameTextSealsDifferentlyEachTime) {
  EXPECT_NE(pc::protect(QStringLiteral("x")), pc::protect(QStringLiteral("x")));
}

TEST_F(Protect, TamperedOrForeignDataFails) {
  const QByteArray sealed = pc::protect(QStringLiteral("secret"));
  ASSERT_FALSE(sealed.isEmpty());
  // "secret" seals to 25 + 16 + 6 = 47 bytes. Cut to 46 it still passes the minimum of 41 and must
  // fail authentication, while the last two cases stop at the length test.
  QByteArray cases[] = {sealed, sealed, sealed, sealed.left(sealed.size() - 1), QByteArray(), QByteArray("junk")};
  cases[0][0] = 9;                                   // unknown format
  // The nonce fills bytes 1 to 24.
  cases[1][5] ^= 1;                                  // nonce
  cases[2][cases[2].size() - 1] ^= 0x40;             // sealed text
  for (const QByteArray& data : cases) {
    QString text = QStringLiteral("unchanged");
    QString error;
    EXPECT_FALSE(pc::unprotect(data, text, &error));
    EXPECT_EQ(text, QStringLiteral("unchanged"));
    EXPECT_FALSE(error.isEmpty());
  }

  // Another user's key (a new key file) cannot open it either.
  QTemporaryDir other;
  pc::setKeyFilePath(other.filePath(QStringLiteral("k/key")));
  // Sealing first creates the second key. Without it, opening would fail for want of a key file
  // and prove nothing about a wrong key.
  ASSERT_FALSE(pc::protect(QStringLiteral("y")).isEmpty());
  QString text;
  EXPECT_FALSE(pc::unprotect(sealed, text));
}

TEST_F(Protect, KeyFileOrFolderOpenToOthersIsRefused) {
  const QByteArray sealed = pc::protect(QStringLiteral("secret"));
  ASSERT_FALSE(sealed.isEmpty());
  const struct {
    bool folder;
    mode_t mode;
    const char* inMessage;
  } cases[] = {
      {false, 0644, "mode 0644"},
      {false, 0660, "mode 0660"},
      {false, 0604, "mode 0604"},
      {true, 0777, "0777"},
  };
  // Each round loosens one mode, expects both directions to fail, and puts the old mode back. The
  // final unprotect shows that the mode alone was the obstacle.
  for (const auto& c : cases) {
    const QString target = c.folder ? keyFolder() : keyPath();
    const mode_t before = modeOf(target);
    chmodTo(target, c.mode);
    QString text, error;
    EXPECT_FALSE(pc::unprotect(sealed, text, &error)) << c.inMessage;
    EXPECT_TRUE(error.contains(QLatin1String(c.inMessage))) << error.toStdString();
    EXPECT_TRUE(pc::protect(QStringLiteral("x"), &error).isEmpty());
    chmodTo(target, before);
  }
  QString text;
  EXPECT_TRUE(pc::unprotect(sealed, text));
}

TEST_F(Protect, MissingOrDamagedKeyFails) {
  QString text, error;
  const QByteArray sealed = pc::protect(QStringLiteral("secret"));
  QFile::remove(keyPath());
  EXPECT_FALSE(pc::unprotect(sealed, text, &error));   // opening never makes a key
  EXPECT_FALSE(QFile::exists(keyPath()));

  QFile damaged(keyPath());
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("short");
  damaged.close();
  // With mode 0600 the file passes the permission check, so its 5 bytes in place of 32 are what
  // gets reported.
  chmodTo(keyPath(), 0600);
  EXPECT_TRUE(pc::protect(QStringLiteral("b"), &error).isEmpty());
  EXPECT_TRUE(error.contains(QLatin1String("damaged"))) << error.toStdString();
}

TEST_F(Protect, DefaultKeyFileFollowsXdgConfigHome) {
  // The configured path wins over the environment, so it is cleared before the default can be
  // seen.
  pc::setKeyFilePath(QString());
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
  EXPECT_EQ(pc::keyFilePath(), dir.path() + QStringLiteral("/corvana/key"));
  qputenv("XDG_CONFIG_HOME", saved);
}

}  // namespace
