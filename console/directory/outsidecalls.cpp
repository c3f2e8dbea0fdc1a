/*
 * Wraps calls by name into the Dirbridge and Lanbridge objects as plain typed functions. Every
 * wrapper packs its arguments into a list and goes through tryCall(), which turns a missing object
 * or a COM error into no result. By-reference outputs travel in that same list, so they are read
 * back by position after the call. Dirbridge functions use the object they are given, while
 * Lanbridge ones take the control from the console context on each call.
 */
#include "console/directory/outsidecalls.h"

#include "console/core/consolecontext.h"

#include "platform/com/error.h"
#include "platform/outside/dirbridge.h"

namespace com = platform::com;

namespace {

// Calls member on object; a missing object or a raised error gives nothing.
std::optional<QVariant> tryCall(const com::Object& object, const char* member, QVariantList& args) {
  // args is a non-const reference because callers read the by-reference outputs from it
  // afterwards.
  if (object.isNull()) return std::nullopt;
  try {
    return object.call(QString::fromLatin1(member), args);
  } catch (const com::Error&) {
    return std::nullopt;
  }
}

// A Lanbridge method with a Boolean result and by-reference outputs.
bool lanbridgeCall(const char* member, QVariantList& args) {
  const std::optional<QVariant> result = tryCall(console().host.NetX, member, args);
  // No result and a result of false both come back as false, so callers cannot tell a failed call
  // from a negative answer.
  return result && result->toBool();
}

// One whose by-reference text is args[byRef], read back into text.
bool lanbridgeCallForText(const char* member, QVariantList args, int byRef, QString& text) {
  // The list is this function's own copy, and byRef must be a valid position in it. The text is
  // read back even when the result is false, because an enumeration can deliver its last name
  // together with false. With no control the caller's text comes back unchanged.
  const bool result = lanbridgeCall(member, args);
  text = args.at(byRef).toString();
  return result;
}

}  // namespace

namespace dirbridge {

com::Object create() { return platform::outside::CreateDirbridge(); }

QString DsGetFlatDCName(const com::Object& d, const QString& computer, const QString& domain) {
  QVariantList args{computer, domain};
  // A failed call becomes an empty QVariant, which converts to "" here and to 0 in
  // DsGetDomainTrustCount().
  return tryCall(d, "DsGetFlatDCName", args).value_or(QVariant()).toString();
}

QString DsConvertNames(const com::Object& d, const QString& server, qint32 offered, qint32 desired, const QString& name) {
  QVariantList args{server, offered, desired, name};
  return tryCall(d, "DsConvertNames", args).value_or(QVariant()).toString();
}

qint32 DsGetDomainTrustCount(const com::Object& d, const QString& server, qint32 flags) {
  QVariantList args{server, flags};
  return tryCall(d, "DsGetDomainTrustCount", args).value_or(QVariant()).toInt();
}

bool DsGetDomainTrustInfo(const com::Object& d, const QString& server, qint32 flags, qint32 index, QString& netbios,
                          QString& dns) {
  netbios.clear();
  dns.clear();
  // Positions 3 and 4 receive the NetBIOS and DNS names. The two zeros after them fill further
  // parameters whose values are not read back.
  QVariantList args{server, flags, index, QString(), QString(), 0, 0};
  // Success means that the call completed; the value it returned is not looked at.
  if (!tryCall(d, "DsGetDomainTrustInfo", args)) return false;
  netbios = args.at(3).toString();
  dns = args.at(4).toString();
  return true;
}

}  // namespace dirbridge

namespace lanbridge {

bool EnumServers(const QString& domain, QString& server, qint32 filter, qint32 startResume) {
  return lanbridgeCallForText("EnumServers", {domain, server, filter, startResume}, 1, server);
}

bool EnumTrusting(const QString& computer, QString& trust, qint32 startResume) {
  return lanbridgeCallForText("EnumTrusting", {computer, trust, startResume}, 1, trust);
}

bool EnumUsers(const QString& computer, QString& user, qint32 startResume) {
  return lanbridgeCallForText("EnumUsers", {computer, user, startResume}, 1, user);
}

bool EnumTrustedDomains(const QString& server, qint32& count, QString& names) {
  // Two outputs have to be read back, so this calls lanbridgeCall() directly instead of the
  // single-text helper.
  QVariantList args{server, count, names};
  const bool result = lanbridgeCall("EnumTrustedDomains", args);
  count = args.at(1).toInt();
  names = args.at(2).toString();
  return result;
}

bool GetNameFromSid(const QString& server, QString& account, qint32 authority, qint32 count, const qint32 (&subs)[8]) {
  QVariantList args{server, account, authority, count};
  // Each sub-authority becomes an argument of its own. All eight are passed whatever count says,
  // which makes twelve arguments in total.
  for (qint32 sub : subs) args.append(sub);
  return lanbridgeCallForText("GetNameFromSid", std::move(args), 1, account);
}

}  // namespace lanbridge
