/*
 * Collects a computer's services, devices and shares, and sorts plain texts, for the reports. Each
 * list goes through an OrderedList with an upper-cased key, so case does not affect the order, and
 * direction is handed to that list. Devices come from NetX, with the image path of each read from
 * the remote registry. Shares come from two sources, the file service and NetX probes, and are
 * merged by name at the end.
 */
#include "reporter/modmain/inventory.h"

#include "reporter/engine.h"
#include "reporter/ordering.h"

#include "common/didovov.h"
#include "platform/adsi/adsi.h"
#include "platform/com/error.h"

#include <QSet>

namespace reporter::modMain {

namespace com = platform::com;

namespace {

// An unreadable property becomes "", so one bad property does not cost the whole share. Where the
// text is turned into a number, "" gives 0.
QString text(const com::Object& object, const char* property) {
  try {
    return object.get(QString::fromLatin1(property)).toString();
  } catch (const com::Error&) {
    return QString();
  }
}

// Replaces every occurrence of what in path by with, without regard to case.
QString replaceAnyCase(QString path, const QString& what, const QString& with) { return path.replace(what, with, Qt::CaseInsensitive); }

}  // namespace

std::vector<com::Object> GetComputerServices(const com::Object& computer, qint32 direction) {
  // Filter belongs to the caller's object and decides what NewEnum returns. The old value is kept
  // so that it can be put back once the services are read; otherwise later enumerations of this
  // computer would see services only.
  const QVariant filter = computer.get(QStringLiteral("Filter"));
  computer.put(QStringLiteral("Filter"), QVariantList{QStringLiteral("Service")});
  OrderedList<com::Object> services(direction);
  for (const QVariant& v : computer.call(QStringLiteral("NewEnum")).toList()) {
    const com::Object service = v.value<com::Object>();
    services.add(service, service.get(QStringLiteral("DisplayName")).toString().toUpper());
  }
  computer.put(QStringLiteral("Filter"), filter);
  return services.take();
}

QStringList SortStringCollection(const QStringList& texts, qint32 direction) {
  OrderedList<QString> sorted(direction);
  for (const QString& t : texts) sorted.add(t, t.toUpper());
  const std::vector<QString> ordered = sorted.take();
  return QStringList(ordered.begin(), ordered.end());
}

std::vector<ComputerDevice> GetComputerDevices(const QString& computerName, qint32 direction) {
  OrderedList<ComputerDevice> devices(direction);
  const com::Object& netx = engine().NetX;
  // Devices can only be listed through NetX, so its absence is an error here, whereas
  // GetComputerShares just skips its probes.
  if (!netx) throw com::Error::with(429, QStringLiteral("ActiveX component can't create object"));
  // startResume is 1 for the first call and 0 for each later one, so the enumeration begins once
  // and then continues. The loop ends at the first false from EnumDevices; if that is the first
  // call, the list is empty.
  for (qint32 startResume = 1;; startResume = 0) {
    QVariantList args{computerName, QString(), QString(), qint32(0), startResume};
    if (!netx.call(QStringLiteral("EnumDevices"), args).toBool()) break;
    ComputerDevice d;
    d.ComputerName = computerName;
    d.DeviceName = d.RegistryName = args.at(1).toString();
    d.DisplayName = args.at(2).toString();
    d.RunningState = args.at(3).toInt();
    QVariantList startup{computerName, d.DeviceName, qint32(-1)};
    // -1 stands for a startup state that could not be read.
    d.Startupstate = netx.call(QStringLiteral("GetDeviceStartup"), startup).toBool() ? startup.at(2).toInt() : -1;
    d.FilePath = GetDeviceImagePath(computerName, d.DeviceName);
    // The key must be taken before d is moved into the list, since the order in which call
    // arguments are evaluated is not fixed.
    QString key = d.DisplayName.toUpper();
    devices.add(std::move(d), std::move(key));
  }
  return devices.take();
}

QString GetDeviceImagePath(const QString& computerName, const QString& driverKeyName) {
  QString server = computerName;
  const Didovov::Handle hive = Didovov::OpenRemoteReg(server, Didovov::HKEY_LOCAL_MACHINE);
  if (hive == 0) return QString();
  const QString image = Didovov::GetRemoteKeyValue(QStringLiteral("System\\CurrentControlSet\\Services\\") + driverKeyName,
                                                   QStringLiteral("ImagePath"), hive);
  // This text is inserted into the middle of the image path, so a NUL left on it would end up
  // inside the result.
  const QString windows = Didovov::DeNullString(
      Didovov::GetRemoteKeyValue(QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion"), QStringLiteral("PathName"), hive));
  // Both values are read by now, so the handle is closed once, ahead of the returns below. The
  // earlier return has no open handle to close.
  Didovov::CloseKeyHandle(hive);
  if (image.isEmpty()) return QStringLiteral("{NO BINARY IMAGE FOUND/REQUIRED FOR THIS DEVICE}");
  // The registry's text ends in its NUL, which a report must not carry.
  QString path = Didovov::DeNullString(image);
  if (path.contains(QLatin1String("%SystemRoot%"), Qt::CaseInsensitive))
    path = replaceAnyCase(path, QStringLiteral("%SystemRoot%"), windows);
  else if (path.contains(QLatin1String("SystemRoot"), Qt::CaseInsensitive))
    path = replaceAnyCase(path, QStringLiteral("SystemRoot"), windows);
  // \SystemRoot\System32\a.sys with C:\WINNT first becomes \C:\WINNT\System32\a.sys, and the
  // leading backslash has to go. The form with percent signs is tested first because the bare name
  // also matches inside it and would leave the signs behind.
  if (path.startsWith(QLatin1Char('\\'))) path.remove(0, 1);
  return path;
}

std::vector<FileShare> GetComputerShares(const QString& computerName, qint32 direction) {
  // The file service's shares, kept back until the probes have run: a file
  // service that also lists the administrative shares must not list them twice.
  std::vector<FileShare> served;
  const QString& domain = engine().settings.DomainName;
  const QString servicePath = QStringLiteral("WinNT://") + (domain.isEmpty() ? QString() : domain + QLatin1Char('/')) + computerName +
                              QStringLiteral("/lanmanserver");
  com::Object service;
  if (platform::adsi::TryGetObject(servicePath, service) == platform::S_OK && service) {
    // found stays empty when the enumeration throws, and the probes below still run.
    QVariantList found;
    try {
      found = service.call(QStringLiteral("NewEnum")).toList();
    } catch (const com::Error&) {
    }
    for (const QVariant& v : found) {
      const com::Object share = v.value<com::Object>();
      FileShare s;
      s.ADsPath = text(share, "ADsPath");
      s.Description = text(share, "Description");
      s.Name = text(share, "Name");
      s.Path = text(share, "Path");
      // 2 marks a share listed by the file service, 1 one found by a probe.
      s.ShareType = 2;
      s.UserLimit = text(share, "MaxUserCount").toInt();
      served.push_back(std::move(s));
    }
  }
  OrderedList<FileShare> shares(direction);
  QSet<QString> administrative;   // upper-cased names the probes found
  if (const com::Object& netx = engine().NetX) {
    // The probes are ADMIN$ and A$ to Z$, 27 names in all. A name for which GetSharePath returns
    // false is passed over.
    QStringList probes{QStringLiteral("ADMIN$")};
    for (char letter = 'A'; letter <= 'Z'; ++letter) probes << QLatin1Char(letter) + QStringLiteral("$");
    for (const QString& name : probes) {
      try {
        QVariantList path{computerName, name, QString()};
        if (!netx.call(QStringLiteral("GetSharePath"), path).toBool()) continue;
        QVariantList comment{computerName, name, QString()};
        QVariantList limit{computerName, name, qint32(0)};
        FileShare s;
        s.Name = name;
        s.Path = path.at(2).toString();
        s.Description = netx.call(QStringLiteral("GetShareComment"), comment).toBool() ? comment.at(2).toString() : QString();
        s.UserLimit = netx.call(QStringLiteral("GetShareUserLimit"), limit).toBool() ? limit.at(2).toInt() : 0;
        s.ShareType = 1;
        // The name is recorded only after the calls for this share have returned. If one of them
        // throws, the file service's entry of the same name is still listed.
        administrative.insert(name.toUpper());
        shares.add(std::move(s), name.toUpper());
      } catch (const com::Error&) {
        // A probe that fails adds nothing.
      }
    }
  }
  // Comparing upper-cased names makes c$ and C$ the same share; the probe's entry wins and the
  // file service's one is dropped.
  for (FileShare& s : served) {
    QString key = s.Name.toUpper();
    if (!administrative.contains(key)) shares.add(std::move(s), std::move(key));
  }
  return shares.take();
}

}  // namespace reporter::modMain
