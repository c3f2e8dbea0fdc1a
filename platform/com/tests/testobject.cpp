/*
 * Implements small, predictable behaviours for the automation tests to call: splitting and joining
 * text, enumerating a fixed list, raising a known error, storing a registry value and outliving a
 * client. The enumeration position belongs to each object, while Remember and Recall share one
 * fixed registry value.
 */
#include "platform/com/tests/testobject.h"

#include "platform/com/error.h"
#include "platform/com/localserver/server.h"
#include "platform/registry/regtools.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

namespace {

using platform::com::DispatchEntry;

// Number 5 names a member the class does not have, so that a test can call a number whose name
// leads nowhere.
constexpr DispatchEntry kTestDispatch[] = {
    {1, "Split"}, {2, "Twelve"}, {3, "Caption"}, {4, "Next"}, {5, "NoSuchMember"}, {-552, "Fail"},
};

const QStringList kItems = {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")};

const QString kKey = QStringLiteral("Software\\CorvanaTest");

}  // namespace

platform::com::DispatchTable testDispatchTable() { return kTestDispatch; }

bool CComTestObject::Split(const QString& full, QString& first, QString& last, qint16& parts) {
  const QStringList words = full.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // A text without words returns false and leaves all three outputs untouched. A single word is
  // both first and last: "Solo" gives "Solo", "Solo" and 1.
  if (words.isEmpty()) return false;
  first = words.first();
  last = words.last();
  parts = qint16(words.size());
  return true;
}

bool CComTestObject::Twelve(const QString& a1, qint32 a2, qint16 a3, bool a4, double a5, const QString& a6,
                            qint32 a7, qint32 a8, qint32 a9, qint32 a10, qint32 a11, QString& a12) {
  a12 = QStringList{a1, QString::number(a2), QString::number(a3), a4 ? QStringLiteral("T") : QStringLiteral("F"),
                    QString::number(a5), a6, QString::number(a7), QString::number(a8), QString::number(a9),
                    QString::number(a10), QString::number(a11)}
            .join(QLatin1Char('|'));
  return true;
}

bool CComTestObject::Next(QString& item, qint32 StartResume) {
  if (StartResume == 1) cursor_ = 0;
  if (cursor_ >= kItems.size()) {
    item.clear();
    return false;
  }
  item = kItems[cursor_++];
  // The result tells whether more items follow, not whether this one is valid. The calls give
  // alpha with true, beta with true and gamma with false, so a reader must use the item before it
  // stops. A further call clears the item.
  return cursor_ < kItems.size();
}

void CComTestObject::Fail() {
  throw platform::com::Error::with(platform::E_ACCESSDENIED, QStringLiteral("refused on purpose"), QStringLiteral("CorvanaTest"));
}

bool CComTestObject::Remember(const QString& value) {
  return platform::registry::writeString(platform::registry::HKEY_LOCAL_MACHINE, kKey, QStringLiteral("Value"), value) ==
         platform::ERROR_SUCCESS;
}

QString CComTestObject::Recall() {
  QString value;
  platform::registry::readString(platform::registry::HKEY_LOCAL_MACHINE, kKey, QStringLiteral("Value"), value);
  return value;
}

qint32 CComTestServer::ProcessId() { return qint32(QCoreApplication::applicationPid()); }

void CComTestServer::FinishLater(const QString& path, qint32 ms) {
  // The hold is taken before the timer starts, so a client that lets go during the wait does not
  // end the process. The callback gives it back even when the file cannot be opened.
  platform::com::CoAddRefServerProcess();
  // The application is the timer's context and path is captured by value, because this object may
  // be gone when the timer fires.
  QTimer::singleShot(ms, QCoreApplication::instance(), [path] {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write("done");
    platform::com::CoReleaseServerProcess();
  });
}
