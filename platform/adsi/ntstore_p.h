// Private to platform/adsi: what the WinNT provider asks of the world that
// the network, service and security calls do not answer (which names are
// domains, which computer answers for a domain, the members of a group, the
// computers of a domain, sessions, open files and printers). The only SQL of
// the WinNT provider. Functions raise world::DbError when the store fails.
#pragma once

#include "platform/private.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform::adsi::ntstore {

struct CORVANA_PLATFORM_INTERNAL_EXPORT Domain {
  QString name;          // NetBIOS name as the world spells it
  QString kind;          // "nt4", "ad" or "workgroup"
};
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<Domain> domainNamed(const QString& name);
// The primary controller of a domain (any controller when none is marked primary).
CORVANA_PLATFORM_INTERNAL_EXPORT QString controllerOf(const QString& domain);

struct CORVANA_PLATFORM_INTERNAL_EXPORT Computer {
  QString name, domain, os;
  bool controller = false;
};
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<Computer> computerNamed(const QString& name);
// The computers of a domain or workgroup, by name.
CORVANA_PLATFORM_INTERNAL_EXPORT QStringList computersOf(const QString& domain);

// An account of the database a computer answers from (its domain's on a controller).
struct CORVANA_PLATFORM_INTERNAL_EXPORT Account {
  qint64 id = 0;
  QString name, kind, sid;   // kind: "user", "global", "local"
  QString comment;
};
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<Account> accountOn(const QString& computer, const QString& name);
// The groups of the same database that hold sid, its primary group among
// them for a user of that database, by name.
CORVANA_PLATFORM_INTERNAL_EXPORT std::vector<Account> groupsHolding(const QString& computer, const QString& sid);
// The SIDs of the users of group's database that have it as their primary group, by name.
CORVANA_PLATFORM_INTERNAL_EXPORT QStringList primaryMemberSids(const Account& group);
// True when group is the primary group of the user of its database that sid names.
CORVANA_PLATFORM_INTERNAL_EXPORT bool holdsAsPrimaryGroup(const Account& group, const QString& sid);

struct CORVANA_PLATFORM_INTERNAL_EXPORT Session {
  QString client, user;
  qint64 seconds = 0, idleSeconds = 0;
};
CORVANA_PLATFORM_INTERNAL_EXPORT std::vector<Session> sessionsOf(const QString& computer);

struct CORVANA_PLATFORM_INTERNAL_EXPORT OpenFile {
  qint64 fileId = 0;
  QString path, user;
  qint64 locks = 0;
};
CORVANA_PLATFORM_INTERNAL_EXPORT std::vector<OpenFile> openFilesOf(const QString& computer);

struct CORVANA_PLATFORM_INTERNAL_EXPORT Printer {
  QString name, shareName, driver, port, location, comment;
  qint64 status = 0, priority = 1, jobs = 0;
  QString datatype, printProcessor;
  qint64 startTime = 0, untilTime = 0;   // minutes after midnight
};
CORVANA_PLATFORM_INTERNAL_EXPORT std::vector<Printer> printersOf(const QString& computer);
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<Printer> printerNamed(const QString& computer, const QString& name);

// Writes a printer's status bits, its described fields, or empties its queue.
CORVANA_PLATFORM_INTERNAL_EXPORT void setPrinterStatus(const QString& computer, const QString& name, qint64 status);
// The fields a queue's settings change: location, comment, priority, driver,
// datatype, print processor, start and until times.
CORVANA_PLATFORM_INTERNAL_EXPORT void setPrinterFields(const QString& computer, const Printer& printer);
// The print processors the computer has.
CORVANA_PLATFORM_INTERNAL_EXPORT QStringList printProcessorsOf(const QString& computer);

struct CORVANA_PLATFORM_INTERNAL_EXPORT PrintJob {
  qint64 jobId = 0, status = 0, size = 0, pages = 0, submitted = 0, priority = 1;
  QString document, user, machine;
};
CORVANA_PLATFORM_INTERNAL_EXPORT std::vector<PrintJob> printJobsOf(const QString& computer, const QString& printer);
CORVANA_PLATFORM_INTERNAL_EXPORT void purgePrinter(const QString& computer, const QString& name);

// Disk shares of a computer by name (the special ones too).
CORVANA_PLATFORM_INTERNAL_EXPORT QStringList sharesOf(const QString& computer);

}  // namespace platform::adsi::ntstore
