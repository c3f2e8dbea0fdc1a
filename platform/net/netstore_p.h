// Private to platform/net: what the network management calls keep of a
// computer in the world (shares, sessions and open files, the browse list,
// controllers, the messenger inbox, AT jobs, the clock, link figures). The
// only file of the family besides the account store (samdb) that runs SQL.
#pragma once

#include "platform/private.h"
#include "platform/net/schedule.h"
#include "platform/net/shares.h"
#include "platform/world/internal.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace platform::net::store {

// ---- the computer itself ----

struct Computer {
  quint32 platformId = 0;
  QString name, os, comment, domain;
  quint32 serverType = 0;
  bool hasMessenger = false, hasRas = false;
  qint64 netSpeed = 0, netDelay = 0, netFlags = 0;   // link figures
};
std::optional<Computer> computer(const world::Target& t);
// This machine (the world's local computer).
std::optional<Computer> localComputer();
void setHidden(const world::Target& t, bool hidden);

// The computer's clock: its offset from this machine's and its time zone's
// standard bias in minutes west of GMT (-1 undefined).
struct Clock {
  qint64 offsetSeconds = 0;
  qint64 biasMinutes = 0;
  // Daylight time: the bias added while it lasts and the changes into and
  // out of it as the world writes them (empty: none).
  qint64 daylightBiasMinutes = 0;
  QString daylightStart, standardStart;
};
Clock clockOf(const world::Target& t);
// This machine's clock; none when the world has no local computer.
std::optional<Clock> localClock();

// The logged-on user of this machine: its domain (may be empty) and name.
struct LoggedOnUser {
  QString domain, user;
};
std::optional<LoggedOnUser> loggedOnUser();

// ---- domains and the browse list ----

// The names of every domain and workgroup, by name without case.
QStringList domainNames();
// True when a domain of that name exists or a computer is a member of it.
bool domainKnown(const QString& domain);
struct BrowseEntry {
  quint32 platformId = 0;
  QString name;
};
// The computers of domain that are not hidden and have one of typeBits, by name.
std::vector<BrowseEntry> browseList(const QString& domain, quint32 typeBits);
// A reachable computer of domain with one of typeBits, the primary controller
// first; empty when none.
QString controllerOf(const QString& domain, quint32 typeBits);
// The primary controller of the domain called name (NetBIOS or DNS); empty when none.
QString primaryControllerOf(const QString& name);

// ---- shares and connections ----

std::optional<ShareInfo2> share(const world::Target& t, const QString& name);
// The type of the share called device, or of one whose path is path; the
// share of that name first.
std::optional<quint32> shareTypeOf(const world::Target& t, const QString& device, const QString& path);
// True when path's drive ("C:\") is one of the computer's volumes, or it lists none.
bool onVolume(const world::Target& t, const QString& path);
// Each answers false when the computer has no share of that name.
bool setShare(const world::Target& t, const QString& name, const QString& path, const QString& remark, quint32 maxUses);
bool setShareRemark(const world::Target& t, const QString& name, const QString& remark);
bool setShareMaxUses(const world::Target& t, const QString& name, quint32 maxUses);
bool deleteShare(const world::Target& t, const QString& name);
// A new disk share without an access list; false when the name is taken.
bool addShare(const world::Target& t, const QString& name, const QString& path, const QString& remark, quint32 maxUses);

// The stored password hash and flags of a user account that a connection to
// the computer may log on with: from the computer's own database and its
// domain's, or, with domain given, from the one that name names.
struct Credentials {
  QString passwordHash;
  quint32 flags = 0;
};
std::optional<Credentials> logonAccount(const world::Target& t, const QString& domain, const QString& name);

// ---- sessions and open files ----

// Ends the sessions of client and/or user (empty matches any) and closes the
// files of users left without a session; answers the users whose sessions ended.
QStringList endSessions(const world::Target& t, const QString& client, const QString& user);
bool closeFile(const world::Target& t, quint32 fileId);

// ---- messages ----

// Puts a message in the inbox of every reachable computer with a messenger
// that is called name or has name logged on (with wholeDomain, every such
// computer of domain name), leaving out computers inside a scheduled
// downtime at nowMs (UTC milliseconds, also the time it was sent); answers
// how many got it.
int deliverMessage(const QString& name, bool wholeDomain, const QString& sender, const QString& text, qint64 nowMs);

// ---- AT jobs ----

// Adds a job under the next free number and answers it.
quint32 addAtJob(const world::Target& t, const AtInfo& job);
// Deletes the jobs numbered from minJobId to maxJobId; answers how many.
int deleteAtJobs(const world::Target& t, quint32 minJobId, quint32 maxJobId);
// Hands each job from the skip-th on (by number) to take.
void forEachAtJob(const world::Target& t, quint32 skip, const std::function<void(AtEnum&&)>& take);

}  // namespace platform::net::store
