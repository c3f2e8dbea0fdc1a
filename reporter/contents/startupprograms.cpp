// The start-up programs section ("STARTUP PROGRAMS/SPYWARE CHECK"): the
// machine's and every user hive's Run values, the browser helper objects,
// the Winlogon notification packages Windows does not bring, and the files
// of the start-up folders of All Users, the Default User and each profile.
#include "reporter/contents/computersections.h"

#include "reporter/modmain/directorydata.h"
#include "reporter/modmain/remotekey.h"

#include "platform/com/error.h"
#include "platform/files/computerfiles.h"

namespace reporter::contents {

using modMain::RemoteKey;

namespace {

// Written without a hive, because the same path is read for the machine and, behind a SID and a
// backslash, for each user's hive.
const QString kRun = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString kHelpers = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects");
const QString kNotify = QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\Notify");
const QString kVersion = QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion");
const QString kProfiles = QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList");
// Begins with a backslash, as it is appended directly to a profile's directory, and ends in the
// search pattern for all files.
const QString kStartupFolder = QStringLiteral("\\Start Menu\\Programs\\Startup\\*.*");
const QString kFiller = QStringLiteral("<TD>&nbsp;</TD>");

// Names must be entered here in lower case: the lookup lowers the registry's file name, not these.
const QStringList kWindowsPackages{"wzcdlg.dll", "wlnotify.dll", "sclgntfy.dll", "cscdll.dll",
                                   "cryptnet.dll", "crypt32.dll", "igfxsrvc.dll", "dimsntfy.dll"};

// Indented by four spaces in text, two more than the group headings these entries stand under.
Cell entry(const char* label, const QString& value) {
  return {QLatin1String(label), value, QStringLiteral("    ") + QLatin1String(label) + QStringLiteral(":  ")};
}

// An entry of cells: HTML rows of their own, text lines and an empty line.
void entryRows(Block& b, std::initializer_list<Cell> first, std::initializer_list<Cell> second = {}) {
  // The first row may hold two or three cells, and a filler makes up for the third. The second row
  // gets one filler in any case, so it has to hold exactly two cells.
  b.row(QStringLiteral("<TR>"), first, first.size() < 3 ? kFiller + QStringLiteral("</TR>") : QStringLiteral("</TR>"));
  if (second.size() > 0) b.row(QStringLiteral("<TR>"), second, kFiller + QStringLiteral("</TR>"));
  b.plain(kCrLf);
}

void runEntry(Block& b, const QString& name, const QString& path, const QString& sid, const QString& user) {
  entryRows(b, {entry("Name", name), entry("Execution Path", path)}, {entry("Associated User SID", sid), entry("Associated User", user)});
}

// A profile path on the computer's shares: %systemroot% (any case) as the
// system root share, else %systemdrive% as the system drive share.
QString mappedPath(QString path, const QString& systemRootShare, const QString& systemDriveShare) {
  // One of the two names is replaced, never both. With the drive share \\PC1\C$,
  // "%SystemDrive%\Profiles" becomes "\\PC1\C$\Profiles"; a path with neither name comes back
  // unchanged. The path is taken by value, so the caller's copy keeps its variables.
  if (path.contains(QLatin1String("%systemroot%"), Qt::CaseInsensitive))
    return path.replace(QStringLiteral("%systemroot%"), systemRootShare, Qt::CaseInsensitive);
  return path.replace(QStringLiteral("%systemdrive%"), systemDriveShare, Qt::CaseInsensitive);
}

// The files of a start-up folder but the ones whose names end in "INI". A
// folder that does not exist lists nothing; any other refusal of the search
// ends the section.
QStringList startupFiles(const QString& pattern) {
  std::vector<platform::files::FindData> files;
  const platform::Status status = platform::files::FindFiles(pattern, files);
  // The error carries the Win32 status in its HRESULT form: status 5, access denied, becomes
  // 0x80070005. The two excluded statuses fall through with an empty list.
  if (status != platform::ERROR_SUCCESS && status != platform::ERROR_FILE_NOT_FOUND && status != platform::ERROR_PATH_NOT_FOUND)
    throw platform::com::Error(platform::HRESULT(0x80070000u | quint32(status)), QStringLiteral("CorvanaReporter.Reporter"),
                               QStringLiteral("The start-up folder cannot be listed"));
  QStringList names;
  // Compares the last three characters, not an extension: "desktop.ini" is left out, and so would
  // be a file named "MINI".
  for (const platform::files::FindData& f : files)
    if (f.fileName.right(3).compare(QLatin1String("INI"), Qt::CaseInsensitive) != 0) names << f.fileName;
  return names;
}

void fileEntries(Block& b, const QStringList& files, const QString& sid, const QString& profile) {
  for (const QString& f : files) entryRows(b, {entry("Name", f), entry("Associated User SID", sid), entry("Profile Name", profile)});
}

}  // namespace

// The parts run in a fixed order, and each return leaves the whole section, not just its part: if
// the helper objects' key does not open, the notification packages and the start-up folders are
// missing too. What was written before stays. The braces end each key's life before the next part
// begins.
QString OutputComputer_StartupPrograms(const SectionContext& c, QString& computerName) {
  return runSection(c, [&](Block& b) {
    sectionHeading(b, "STARTUP PROGRAMS/SPYWARE CHECK", QStringLiteral("</span><TD colspan=2></TR>"),
                   QStringLiteral("STARTUP PROGRAMS/SPYWARE CHECK:  "));
    {
      const RemoteKey run(computerName, kRun);
      if (!run.isOpen()) return;
      b.group(QStringLiteral("Run Key Startup Programs"), QStringLiteral("  Run Key Startup Programs:") + kCrLf);
      for (const auto& [name, data] : run.values())
        runEntry(b, name, data, QStringLiteral("None"), QStringLiteral("All Users (HKEY_LOCAL_MACHINE Run Key)"));
    }
    {
      // These entries get no group heading of their own. They continue the list of the machine's
      // Run key, and the SID and user cells tell them apart.
      const RemoteKey users(computerName, QString(), Didovov::HKEY_USERS);
      if (!users.isOpen()) return;
      for (const QString& sid : users.subkeys()) {
        for (const auto& [name, data] : users.values(sid + QLatin1Char('\\') + kRun)) {
          QString account;
          // The account name comes back through the second argument. When the SID cannot be
          // resolved, the SID itself stands in for the name, so the user cell is not left empty.
          if (!modMain::SidStringToAccountName(computerName, account, sid)) account = sid;
          runEntry(b, name, data, sid, account);
        }
      }
    }
    {
      const RemoteKey helpers(computerName, kHelpers);
      if (!helpers.isOpen()) return;
      b.group(QStringLiteral("Browser Helper Objects"), QStringLiteral("  Browser Helper Objects:  ") + kCrLf);
      // The subkey's name is a class ID. Name and file are looked up in the class registration,
      // outside the path the key was opened with, so the full path is given.
      for (const QString& clsid : helpers.subkeys()) {
        const QString cls = QStringLiteral("Software\\Classes\\CLSID\\") + clsid;
        entryRows(b, {entry("Name", helpers.value(cls, "")), entry("Execution Path", helpers.value(cls + QStringLiteral("\\InprocServer32"), ""))});
      }
    }
    {
      const RemoteKey notify(computerName, kNotify);
      if (!notify.isOpen()) return;
      b.group(QStringLiteral("Winlogon Notification Packages"), QStringLiteral("  Winlogon Notification Packages:  ") + kCrLf);
      for (const QString& package : notify.subkeys()) {
        QString file = notify.value(kNotify + QLatin1Char('\\') + package, "DllName");
        // Keeps the part after the last backslash: "C:\WINDOWS\system32\foo.dll" gives "foo.dll".
        // Without a backslash lastIndexOf gives -1, and mid(0) keeps the whole name.
        file = file.mid(file.lastIndexOf(QLatin1Char('\\')) + 1);
        if (kWindowsPackages.contains(file.toLower())) continue;
        // The cell has separate values for the two outputs, since "<" would open a tag in HTML:
        // there the path reads "[%systemroot%]\foo.dll", in text "<%systemroot%>\foo.dll".
        entryRows(b, {entry("Name", package),
                      Cell{QStringLiteral("Execution Path"), QStringLiteral("[%systemroot%]\\") + file, QStringLiteral("    Execution Path:  "),
                           QStringLiteral("<%systemroot%>\\") + file}});
      }
    }
    const RemoteKey machine(computerName, QString());
    if (!machine.isOpen()) return;
    const QString systemRoot = machine.value(kVersion, "SystemRoot");
    if (systemRoot.isEmpty()) return;
    // Administrative shares are named after the drive letter and "$". For \\PC1 and a system root
    // of "C:\WINDOWS" this gives \\PC1\C$, and the next line \\PC1\C$\WINDOWS. The replacement
    // there works on a copy because it changes the string in place.
    const QString systemDriveShare = computerName + QLatin1Char('\\') + systemRoot.left(1) + QLatin1Char('$');
    const QString systemRootShare = computerName + QLatin1Char('\\') + QString(systemRoot).replace(QLatin1Char(':'), QLatin1Char('$'));
    QString profiles = machine.value(kProfiles, "ProfilesDirectory");
    if (profiles.isEmpty()) return;
    // Listed before the group heading is written, so a refused search ends the section without
    // leaving a heading over nothing.
    const QStringList allUsers = startupFiles(mappedPath(profiles, systemRootShare, systemDriveShare) + QStringLiteral("\\All Users") + kStartupFolder);
    b.group(QStringLiteral("Startup Folder Links"), QStringLiteral("  Startup Folder Links:  ") + kCrLf);
    fileEntries(b, allUsers, QStringLiteral("None"), QStringLiteral("All Users"));
    profiles = machine.value(kProfiles, "ProfilesDirectory");
    if (profiles.isEmpty()) return;
    fileEntries(b, startupFiles(mappedPath(profiles, systemRootShare, systemDriveShare) + QStringLiteral("\\Default User") + kStartupFolder),
                QStringLiteral("None"), QStringLiteral("Default User"));
    const RemoteKey profileList(computerName, kProfiles);
    if (!profileList.isOpen()) return;
    // The subkeys are named by SID; the profile's path is read through the machine key by its full
    // path. A SID without a path is passed over, but a refused folder search throws and leaves out
    // the profiles after it as well.
    for (const QString& sid : profileList.subkeys()) {
      const QString image = machine.value(kProfiles + QLatin1Char('\\') + sid, "ProfileImagePath");
      if (image.isEmpty()) continue;
      // The profile is named after its folder: "%SystemDrive%\Profiles\guest" gives "guest".
      const QString profileName = image.mid(image.lastIndexOf(QLatin1Char('\\')) + 1);
      fileEntries(b, startupFiles(mappedPath(image, systemRootShare, systemDriveShare) + kStartupFolder), sid, profileName);
    }
  });
}

}  // namespace reporter::contents
