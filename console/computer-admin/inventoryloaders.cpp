/*
 * Reads a computer's registry and administrative shares and turns the findings into rows for the
 * lists. Apart from loadDrives, which works through the shares, the loaders open a hive as a Key,
 * open further keys below it and read values relative to them; the Key objects close their handles
 * on every return path. A row consists of its cell texts, a hidden key and an icon number. The
 * loaders share constants but no changing state, so they can be called in any order. The general,
 * software, network and drive loaders answer an empty result on failure, while the start-up
 * loaders answer nullopt.
 */
#include "console/computer-admin/inventoryloaders.h"

#include "console/computer-admin/adminnetx.h"
#include "console/computer-admin/inventorynetx.h"
#include "console/core/machine.h"

#include "common/didovov.h"
#include "platform/files/computerfiles.h"
#include "platform/runtime/locale.h"

#include <utility>

namespace inventory {

namespace {

using Didovov::Handle;

// A hive of the computer (a connection to it) or a key opened below one,
// closed when it goes. Values are read relative to it.
class Key {
public:
  // Goes through the private constructor that takes over a ready handle. A failed connection gives
  // a Key that tests false, so callers check it before reading.
  static Key hive(const QString& computer, Handle root) {
    QString server = computer;
    return Key(Didovov::OpenRemoteReg(server, root));
  }
  // The parent must still be open here. The loaders declare the hive first and the key after it,
  // and since locals are destroyed in reverse order, the key is closed before its hive.
  Key(const QString& path, Handle parent) : handle_(Didovov::OpenKey(path, parent)) {}
  // Leaves 0 in the source, so that only the new object closes the handle.
  Key(Key&& other) noexcept : handle_(std::exchange(other.handle_, 0)) {}
  ~Key() {
    if (handle_) Didovov::CloseKeyHandle(handle_);
  }
  // A copy would hold the same handle, and the two destructors would close it twice.
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  explicit operator bool() const { return handle_ != 0; }
  Handle handle() const { return handle_; }
  // A value of the key below (or of this key: ""), without its trailing NUL; "" when it cannot be read.
  QString value(const QString& key, const QString& name) const {
    return Didovov::DeNullString(Didovov::GetRemoteKeyValue(key, name, handle_));
  }
  QStringList subkeys() const {
    QStringList names;
    qint32 count = 0;
    Didovov::EnumSubkeys(names, count, handle_);
    // Keeps only as many names as the call counted.
    return names.mid(0, count);
  }
  // The string values with a name, in enumeration order: name and data.
  std::vector<std::pair<QString, QString>> namedStrings() const {
    QStringList names, data;
    qint32 count = 0;
    Didovov::EnumSubValues(names, data, count, handle_);
    std::vector<std::pair<QString, QString>> out;
    for (qint32 i = 0; i < count; ++i)
      if (!names[i].isEmpty()) out.emplace_back(names[i], Didovov::DeNullString(data[i]));
    return out;
  }

private:
  explicit Key(Handle handle) : handle_(handle) {}
  Handle handle_ = 0;
};

const QString kCurrentVersion = QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion");

// The text after the last "\" (the whole text without one).
QString fileNamePart(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1); }

// The hidden key is the prefix followed by the value's name: prefix "_" and value "Updater" give
// "_Updater".
void addRunValues(const Key& key, const QString& label, const QString& keyPrefix, std::vector<ReportRow>& rows) {
  for (const auto& [name, data] : key.namedStrings()) rows.push_back({{label, name, data}, keyPrefix + name, Icon::runKey});
}

// Every "%name%" of the path, in any case, replaced by with.
QString replaceVariable(QString path, const QString& name, const QString& with) {
  return path.replace(QLatin1Char('%') + name + QLatin1Char('%'), with, Qt::CaseInsensitive);
}

bool startsWithDrive(const QString& path) { return path.size() >= 2 && path[0].isLetter() && path[1] == QLatin1Char(':'); }

// A folder path of the computer as the console reaches it, through the administrative shares.
QString remoteFolder(const QString& computer, const QString& systemRoot, const QString& path) {
  const QString unc = QStringLiteral("\\\\") + computer + QLatin1Char('\\');
  QString p = path;
  // For computer WS001 with system root C:\WINDOWS, "%SystemRoot%\Profiles" becomes
  // "\\WS001\C$\WINDOWS\Profiles", and "%SystemDrive%\Documents and Settings" becomes
  // "\\WS001\C$\Documents and Settings".
  if (p.contains(QLatin1String("%systemroot%"), Qt::CaseInsensitive))
    p = replaceVariable(p, QStringLiteral("systemroot"), unc + QString(systemRoot).replace(QLatin1Char(':'), QLatin1Char('$')));
  else
    p = replaceVariable(p, QStringLiteral("systemdrive"), unc + systemRoot.left(1) + QLatin1Char('$'));
  // Handles a path that names its drive outright: "D:\Profiles" becomes "\\WS001\D$\Profiles". A
  // path expanded above already starts with "\\", fails the drive test and so is not prefixed
  // twice.
  if (startsWithDrive(p)) p = unc + p.replace(QLatin1Char(':'), QLatin1Char('$'));
  return p;
}

// The files of a Startup folder, desktop.ini and the like left out.
void addFolderLinks(const QString& pattern, const QString& profile, const QString& keyPrefix, std::vector<ReportRow>& rows) {
  std::vector<platform::files::FindData> found;
  // A folder that cannot be searched adds no rows, and the caller goes on with the next profile.
  if (platform::files::FindFiles(pattern, found) != platform::ERROR_SUCCESS) return;
  // Cuts off the "*.*" and keeps the backslash before it. The pattern must therefore end in a
  // wildcard of exactly three characters.
  const QString folder = pattern.chopped(3);
  for (const platform::files::FindData& f : found)
    if (!f.fileName.right(3).toUpper().endsWith(QLatin1String("INI")))
      rows.push_back({{f.fileName, profile, folder}, keyPrefix + f.fileName, Icon::program});
}

}  // namespace

GeneralInfo LoadGeneralInfo(const QString& computer) {
  GeneralInfo g;
  const Key hklm = Key::hive(computer, Didovov::HKEY_LOCAL_MACHINE);
  // The caller gets the defaults with read still false, which tells a failed connection apart from
  // values that are merely empty.
  if (!hklm) return g;
  g.build = hklm.value(kCurrentVersion, QStringLiteral("CurrentBuildNumber"));
  g.halType = hklm.value(kCurrentVersion, QStringLiteral("CurrentType"));
  bool ok = false;
  // Read as text and converted. Anything that is not a whole number within 32 bits leaves
  // installSeconds at 0.
  const qint32 seconds = Didovov::GetRemoteKeyValue(kCurrentVersion, QStringLiteral("InstallDate"), hklm.handle()).toInt(&ok);
  if (ok) g.installSeconds = seconds;
  g.productName = hklm.value(kCurrentVersion, QStringLiteral("ProductName"));
  g.currentVersion = hklm.value(kCurrentVersion, QStringLiteral("CurrentVersion"));
  g.owner = hklm.value(kCurrentVersion, QStringLiteral("RegisteredOwner"));
  g.organization = hklm.value(kCurrentVersion, QStringLiteral("RegisteredOrganization"));
  g.servicePack = hklm.value(kCurrentVersion, QStringLiteral("CSDVersion"));
  const QString environment = QStringLiteral("System\\CurrentControlSet\\Control\\Session Manager\\Environment");
  g.processorTotal = hklm.value(environment, QStringLiteral("NUMBER_OF_PROCESSORS"));
  g.processorIdentifier = hklm.value(environment, QStringLiteral("PROCESSOR_IDENTIFIER"));
  g.read = true;
  return g;
}

std::vector<ReportRow> LoadInstalledSoftware(const QString& computer) {
  std::vector<ReportRow> rows;
  const Key hklm = Key::hive(computer, Didovov::HKEY_LOCAL_MACHINE);
  if (!hklm) return rows;
  const QString uninstall = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
  const Key key(uninstall, hklm.handle());
  if (!key) return rows;
  for (const QString& sub : key.subkeys()) {
    const QString name = key.value(sub, QStringLiteral("DisplayName"));
    // Entries without a display name are left out. The subkey's name serves as the hidden key
    // because it is unique below Uninstall, whereas two programs may show the same name.
    if (!name.isEmpty()) rows.push_back({{name}, sub, Icon::program});
  }
  return rows;
}

std::vector<ReportRow> LoadNetworkDevices(const QString& computer) {
  std::vector<ReportRow> rows;
  const Key hklm = Key::hive(computer, Didovov::HKEY_LOCAL_MACHINE);
  if (!hklm) return rows;
  const QString cards = kCurrentVersion + QStringLiteral("\\NetworkCards");
  const Key key(cards, hklm.handle());
  if (!key) return rows;
  for (const QString& sub : key.subkeys()) {
    const QString description = key.value(sub, QStringLiteral("Description"));
    // The description decides whether a card is listed; the other two cells may be empty.
    if (description.isEmpty()) continue;
    rows.push_back({{description, key.value(sub, QStringLiteral("ProductName")), key.value(sub, QStringLiteral("ServiceName"))},
                    sub,
                    Icon::networkCard});
  }
  return rows;
}

std::vector<ReportRow> loadDrives(const QString& computer) {
  std::vector<ReportRow> rows;
  const QString server = QStringLiteral("\\\\") + computer;
  // "A" to "z": share names match in any case, but a share's path spells its drive's letter once.
  for (char16_t c = u'A'; c <= u'z'; ++c) {
    const QString letter(QChar{c});
    QString path;
    // This comparison is case-sensitive, unlike the share lookup. If C$ has the path "C:\", the
    // pass for "C" matches and the pass for "c" does not, so the drive is listed once. A share of
    // that name that points to some other folder is dropped as well.
    if (!adminnetx::GetSharePath(server, letter + QLatin1Char('$'), path) || path != letter + QStringLiteral(":\\")) continue;
    const QString share = server + QLatin1Char('\\') + letter + QLatin1Char('$');
    qint32 total = 0, free = 0;
    modMain::GetDiskSpaceMB(share, total, free);
    // Both figures start at 0, so a drive for which no sizes were obtained is left out.
    if (total == 0 && free == 0) continue;
    // The test avoids a division by zero. With 40000 MB in total and 5000 MB free the result is
    // 12.5, shown as "12.50%" with the low-space icon, which applies up to and including 15
    // percent.
    const double percent = total > 0 ? double(free) / double(total) * 100.0 : 0.0;
    QString fileSystem, label;
    modMain::GetVolumeInfo(share + QLatin1Char('\\'), fileSystem, label);
    rows.push_back({{path, QString::number(total) + QStringLiteral(" MB"), QString::number(free) + QStringLiteral(" MB"),
                     platform::runtime::formatPicture(percent, QStringLiteral("##0.00")) + QLatin1Char('%'), label, fileSystem},
                    path,
                    percent > 15.0 ? Icon::drive : Icon::lowSpaceDrive});
  }
  return rows;
}

std::optional<std::vector<ReportRow>> LoadRunKeyPrograms(const QString& computer) {
  std::vector<ReportRow> rows;
  {
    // The enclosing block closes the HKEY_LOCAL_MACHINE connection before the one to HKEY_USERS is
    // opened.
    const Key hklm = Key::hive(computer, Didovov::HKEY_LOCAL_MACHINE);
    if (!hklm) return std::nullopt;
    const Key run(kRunKey, hklm.handle());
    if (!run) return std::nullopt;
    addRunValues(run, QStringLiteral("HKLM\\Run"), QStringLiteral("_"), rows);
  }
  const Key users = Key::hive(computer, Didovov::HKEY_USERS);
  // The computer's own Run values have been read by now, so they are returned rather than nullopt.
  if (!users) return rows;
  // The temporary Key closes at the end of this statement; the names are already copied.
  const QStringList sids = Key(QString(), users.handle()).subkeys();
  // n counts every subkey, including those without a Run key, so the labels can have gaps: if the
  // second of three has none, the rows read "User(0)\Run" and "User(2)\Run". The hidden key
  // carries the subkey's name instead, which keeps equal value names of two users apart.
  for (qsizetype n = 0; n < sids.size(); ++n) {
    const Key run(sids[n] + QLatin1Char('\\') + kRunKey, users.handle());
    if (run)
      addRunValues(run, QStringLiteral("User(") + QString::number(n) + QStringLiteral(")\\Run"),
                   QLatin1Char('_') + sids[n] + QLatin1Char('_'), rows);
  }
  return rows;
}

std::optional<std::vector<ReportRow>> LoadBrowserHelperObjects(const QString& computer) {
  const Key hklm = Key::hive(computer, Didovov::HKEY_LOCAL_MACHINE);
  if (!hklm) return std::nullopt;
  QStringList clsids;
  {
    const Key bhos(kBhoKey, hklm.handle());
    if (!bhos) return std::nullopt;
    // Copied out so that the key can close at the end of the block; the lookups below go through
    // hklm.
    clsids = bhos.subkeys();
  }
  std::vector<ReportRow> rows;
  for (const QString& clsid : clsids) {
    const QString classKey = kClsidKey + clsid;
    // The first cell is the default value of the class key, the second that of its InprocServer32
    // key. An object whose class cannot be read still gets a row, with empty cells, because the
    // hidden key identifies it.
    rows.push_back({{hklm.value(classKey, QString()), hklm.value(classKey + QStringLiteral("\\InprocServer32"), QString())},
                    QLatin1Char('_') + clsid,
                    Icon::browserHelper});
  }
  return rows;
}

std::optional<std::vector<ReportRow>> LoadWinlogonPackages(const QString& computer) {
  static const QStringList kSystemPackages = {QStringLiteral("wzcdlg.dll"),  QStringLiteral("wlnotify.dll"), QStringLiteral("sclgntfy.dll"),
                                              QStringLiteral("cscdll.dll"),  QStringLiteral("cryptnet.dll"), QStringLiteral("crypt32.dll"),
                                              QStringLiteral("igfxsrvc.dll"), QStringLiteral("dimsntfy.dll")};
  const Key hklm = Key::hive(computer, Didovov::HKEY_LOCAL_MACHINE);
  if (!hklm) return std::nullopt;
  const Key notify(kNotifyKey, hklm.handle());
  if (!notify) return std::nullopt;
  std::vector<ReportRow> rows;
  for (const QString& package : notify.subkeys()) {
    // Only the file name is compared, in lower case to match the list:
    // "C:\WINDOWS\system32\Crypt32.dll" is reduced to "Crypt32.dll" and left out. A package whose
    // DllName cannot be read has an empty name, matches nothing and is listed.
    const QString dll = fileNamePart(notify.value(package, QStringLiteral("DllName")));
    if (kSystemPackages.contains(dll.toLower())) continue;
    rows.push_back({{package, dll}, QLatin1Char('_') + package, Icon::winlogonPackage});
  }
  return rows;
}

std::optional<std::vector<ReportRow>> LoadStartupFolderLinks(const QString& computer) {
  const Key hklm = Key::hive(computer, Didovov::HKEY_LOCAL_MACHINE);
  if (!hklm) return std::nullopt;
  const QString systemRoot = hklm.value(kCurrentVersion, QStringLiteral("SystemRoot"));
  // Without the system root the variables in profile paths could not be expanded, so this counts
  // as a failure, as does a missing profiles directory below.
  if (systemRoot.isEmpty()) return std::nullopt;
  const QString profileList = kCurrentVersion + QStringLiteral("\\ProfileList");
  const QString profiles = hklm.value(profileList, QStringLiteral("ProfilesDirectory"));
  if (profiles.isEmpty()) return std::nullopt;
  const QString startup = QStringLiteral("\\Start Menu\\Programs\\Startup\\*.*");
  std::vector<ReportRow> rows;
  // The two shared profiles are built from the profiles directory and come first, with fixed words
  // in place of a SID in their hidden keys.
  addFolderLinks(remoteFolder(computer, systemRoot, profiles + QStringLiteral("\\All Users") + startup), QStringLiteral("All Users"),
                 QStringLiteral("SID_AllUsers_"), rows);
  addFolderLinks(remoteFolder(computer, systemRoot, profiles + QStringLiteral("\\Default User") + startup),
                 QStringLiteral("Default User"), QStringLiteral("SID_DefaultUser_"), rows);
  const Key list(profileList, hklm.handle());
  // If the profile list cannot be opened, the loop runs over an empty list and the rows gathered
  // so far are returned.
  for (const QString& sid : list ? list.subkeys() : QStringList()) {
    const QString image = list.value(sid, QStringLiteral("ProfileImagePath"));
    if (image.isEmpty()) continue;
    // The profile's name is the last part of its path: "%SystemDrive%\Documents and
    // Settings\User1" is shown as "User1". The hidden key uses the SID, so files of the same name
    // in two profiles stay distinct.
    addFolderLinks(remoteFolder(computer, systemRoot, image + startup), fileNamePart(image),
                   QStringLiteral("SID_") + sid + QLatin1Char('_'), rows);
  }
  return rows;
}

}  // namespace inventory
