// The calls of the directory subsystem into the two outside objects it uses,
// Dirbridge (console().host.DirbridgeObject, or an instance of one's own) and
// the Lanbridge control (console().host.NetX). Each call swallows the failure
// of its object, a missing object included, and answers as "not found":
// empty text, false or 0; by-reference outputs then stay as they were.
#pragma once

#include "platform/com/object.h"

#include <QString>

namespace dirbridge {

// A new Dirbridge instance ("DIRBRIDGE.Dirbridge"), or no object.
platform::com::Object create();

// Trust flags and name formats the console passes.
inline constexpr qint32 DS_DOMAIN_DIRECT_OUTBOUND = 2;
inline constexpr qint32 DS_DOMAIN_PRIMARY = 8;
inline constexpr qint32 DS_DOMAIN_DIRECT_INBOUND = 32;
inline constexpr qint32 DS_FQDN_1779_NAME = 1;
inline constexpr qint32 DS_NT4_ACCOUNT_NAME = 2;

QString DsGetFlatDCName(const platform::com::Object& d, const QString& computer, const QString& domain);
QString DsConvertNames(const platform::com::Object& d, const QString& server, qint32 offered, qint32 desired,
                       const QString& name);
qint32 DsGetDomainTrustCount(const platform::com::Object& d, const QString& server, qint32 flags);
// NetBIOS and DNS names of one trust (or, with flags 8 and index 1, of the
// server's own domain); both emptied first.
bool DsGetDomainTrustInfo(const platform::com::Object& d, const QString& server, qint32 flags, qint32 index,
                          QString& netbios, QString& dns);

}  // namespace dirbridge

namespace lanbridge {

bool EnumServers(const QString& domain, QString& server, qint32 filter, qint32 startResume);
bool EnumTrusting(const QString& computer, QString& trust, qint32 startResume);
bool EnumUsers(const QString& computer, QString& user, qint32 startResume);
bool EnumTrustedDomains(const QString& server, qint32& count, QString& names);
bool GetNameFromSid(const QString& server, QString& account, qint32 authority, qint32 count, const qint32 (&subs)[8]);

}  // namespace lanbridge
