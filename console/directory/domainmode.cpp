/*
 * Finds the controller of a chosen domain, works out the domain's functional level and publishes
 * both type and level through the shared DomainContext. SelectDomain works in stages: the
 * controller, whether that machine counts as Windows 2000 or later, the naming context, then the
 * level; the first three can end the run early with a simpler answer. The level comes from the
 * mode cache when that holds a known code, else from QueryDomainModeCode, and domainTypeOfCode
 * turns either code into a type and a presentation.
 */
#include "console/directory/domainmode.h"

#include "console/core/consolecontext.h"
#include "console/core/ostests.h"
#include "console/directory/domainsfile.h"
#include "console/directory/outsidecalls.h"

#include "platform/com/automation.h"
#include "platform/com/error.h"

namespace com = platform::com;

namespace {

DomainContext& ctx() { return console().domain; }

// Keeps the stored type and the shown level in step: SelectDomain changes them only through here.
void present(qint32 type, const DomainModePresentation& presentation) {
  ctx().ConsoleDomainType = type;
  ctx().showDomainMode(presentation);
}

const DomainModePresentation kNT4{true, 102, QStringLiteral("NT 4.0 Legacy")};

// A directory attribute read as a number; nothing when it cannot be read.
std::optional<qint32> readNumber(const com::Object& object, const QString& name) {
  // The read has a try of its own, so a failing msDS-Behavior-Version yields nothing instead of
  // leaving the outer try in QueryDomainModeCode before ntMixedDomain is read.
  try {
    return object.call(QStringLiteral("Get"), {name}).toInt();
  } catch (const com::Error&) {
    return std::nullopt;
  }
}

}  // namespace

namespace modMain {

bool domainTypeOfCode(qint32 code, qint32& domainType, DomainModePresentation& presentation) {
  struct Level {
    qint32 code, type;
    DomainModePresentation presentation;
  };
  static const Level levels[] = {
      {DomainModeCode::NT4, DomainType::NT4, kNT4},
      {DomainModeCode::Win2000Mixed, DomainType::Mixed, {true, 103, QStringLiteral("2000 Mixed Mode")}},
      {DomainModeCode::Win2000Native, DomainType::Native, {true, 104, QStringLiteral("2000 Native Mode")}},
      {DomainModeCode::Win2003Interim, DomainType::Mixed, {true, 107, QStringLiteral("2003 Interim Mode")}},
      {DomainModeCode::Win2003, DomainType::Native, {true, 108, QStringLiteral("2003 Mode")}},
      {DomainModeCode::Win2008OrLater, DomainType::Native, {true, 108, QStringLiteral("2008 or Later Mode")}},
  };
  // The outputs are written only on a match, so the caller's values survive an unknown code. Code
  // 8 gives DomainType::Mixed with the 2003 Interim text; code 0 matches nothing.
  for (const Level& level : levels)
    if (level.code == code) {
      domainType = level.type;
      presentation = level.presentation;
      return true;
    }
  return false;
}

qint32 QueryDomainModeCode(const QString& controller) {
  std::optional<qint32> version, mixed;
  try {
    // mid(2) drops the two leading backslashes, so \\DC1 is addressed as DC1. An automation error
    // while the name is being looked up is caught here as well.
    const com::Object domain =
        com::GetObject(QStringLiteral("LDAP://") + controller.mid(2) + QLatin1Char('/') + GetPDCDomainDN(controller));
    version = readNumber(domain, QStringLiteral("msDS-Behavior-Version"));
    if (!version || *version == 0) mixed = readNumber(domain, QStringLiteral("ntMixedDomain"));
  } catch (const com::Error&) {
    // No directory to read: counted as a Windows 2000 mixed domain below.
  }
  if (version && *version != 0)
    return *version == 1 ? DomainModeCode::Win2003Interim
                         : *version == 2 ? DomainModeCode::Win2003 : DomainModeCode::Win2008OrLater;
  // mixed is empty both when the bind failed and when the attribute could not be read, so native
  // needs a value that was really read, such as 0.
  return mixed && *mixed != 1 ? DomainModeCode::Win2000Native : DomainModeCode::Win2000Mixed;
}

bool SelectDomain(const QString& domain) {
  const HostContext& host = console().host;
  QString controller;
  bool found = false;
  // The test is for an entry, not for its content: an empty cached name leaves found false and
  // ends at type None without asking the network.
  if (const auto cached = ctx().DomainPDCCache.Item(QStringLiteral("DOMAIN_") + domain)) {
    controller = *cached;
    found = !controller.isEmpty();
  } else if (host.HostIsWin2000OrLater) {
    controller = dirbridge::DsGetFlatDCName(host.DirbridgeObject, QString(), domain);
    found = !controller.isEmpty();
  } else {
    QString server;
    found = lanbridge::EnumServers(domain, server, 8, 1) || !server.isEmpty();
    if (!server.isEmpty()) controller = QStringLiteral("\\\\") + server;
  }
  if (!found) {
    present(DomainType::None, {});
    return false;
  }
  if (!IsRemoteMachineWin2000OrLater(controller)) {
    present(DomainType::NT4, kNT4);
    return true;
  }
  SetCurrentDomainDN(controller);
  if (ctx().CurrentDomainDN.isEmpty()) {
    present(DomainType::NT4, kNT4);
    return true;
  }
  qint32 type = DomainType::None;
  DomainModePresentation presentation;
  // A cached code that names no level, such as 0, fails the second condition and falls through to
  // the live query.
  if (ctx().DomainCachingOn && ctx().PDCModeCache)
    if (const auto cached = ctx().PDCModeCache->Item(QStringLiteral("PDC_") + NormalizeServerName(controller));
        cached && domainTypeOfCode(cached->toInt(), type, presentation)) {
      present(type, presentation);
      return true;
    }
  // QueryDomainModeCode returns 2, 4, 8, 16 or 32, all of them in the level table, so a type is
  // presented here.
  if (domainTypeOfCode(QueryDomainModeCode(controller), type, presentation)) present(type, presentation);
  return true;
}

}  // namespace modMain
