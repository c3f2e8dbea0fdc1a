// Private to platform/adsi: what the WinNT provider asks of the world that
// the network, service and security calls do not answer (which names are
// domains, which computer answers for a domain, the members of a group, the
// computers of a domain, sessions, open files and printers). The only SQL of
// the WinNT provider. Functions raise world::DbError when the store fails.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform::adsi::ntstore {

struct Domain {
  QString name;          // NetBIOS name as the world spells it
  QString kind;          // "nt4", "ad" or "workgroup"
};
std::optional<Domain> domainNamed(const QString& name);
// The primary controller of a domain (any controller when none is marked primary).
QString controllerOf(const QString& domain);

struct Computer {
  QString name, domain, os;
  bool controller = false;
};
std::optional<Computer> computerNamed(const QString& name);
// The computers of a domain or workgroup, by name.
QStringList computersOf(const QString& domain);

// An account of the database a computer answers from (its domain's on a controller).
struct Account {
  qint64 id = 0;
  QString name, kind, sid;   // kind: "user", "global", "local"
  QString comment;
};
std::optional<Account> accountOn(const QString& computer, const QString& name);
// The groups of the same database that hold sid.
std::vector<Account> groupsHolding(const QString& computer, const QString& sid);

struct Session {
  QString client, user;
  qint64 seconds = 0, idleSeconds = 0;
};
std::vector<Session> sessionsOf(const QString& computer);

struct OpenFile {
  qint64 fileId = 0;
  QString path, user;
  qint64 locks = 0;
};
std::vector<OpenFile> openFilesOf(const QString& computer);

struct Printer {
  QString name, shareName, driver, port, location, comment;
  qint64 status = 0, priority = 1, jobs = 0;
};
std::vector<Printer> printersOf(const QString& computer);
std::optional<Printer> printerNamed(const QString& computer, const QString& name);

// Writes a printer's status bits, its described fields, or empties its queue.
void setPrinterStatus(const QString& computer, const QString& name, qint64 status);
void setPrinterFields(const QString& computer, const QString& name, const QString& location, const QString& comment,
                      qint64 priority);
void purgePrinter(const QString& computer, const QString& name);

// Disk shares of a computer by name (the special ones too).
QStringList sharesOf(const QString& computer);

}  // namespace platform::adsi::ntstore
