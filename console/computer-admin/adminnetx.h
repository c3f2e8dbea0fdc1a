// The computer administration windows' calls into the console's Lanbridge
// control (console().host.NetX), late-bound by DISPID. Every call answers
// the control's Boolean; a call the control cannot take (no control, a
// failing dispatch) answers false and leaves its outputs as they were.
#pragma once

#include <QString>
#include <QVariantList>

namespace adminnetx {

// One call by DISPID; args then hold what the control wrote back.
bool call(qint32 dispid, QVariantList& args);
bool call(qint32 dispid, QVariantList&& args);

// Services and drivers.
bool GetSuppServCont(const QString& server, const QString& service, qint32& controls);
bool GetDependentServices(const QString& server, const QString& service, QString& list, qint32& count);
bool StartServiceWithArgs(const QString& server, const QString& service, const QString& args);
bool SetServiceAccountInfo(const QString& server, const QString& service, const QString& user, const QString& password);
bool AddAccountRight(const QString& server, const QString& account, const QString& right);
bool EnumDevices(const QString& server, QString& internalName, QString& displayName, qint32& state, qint32 startResume);
bool GetDeviceStartup(const QString& computer, const QString& device, qint32& startType);
bool GetDeviceState(const QString& computer, const QString& device, qint32& state);
bool GetDeviceAcceptedControls(const QString& computer, const QString& device, qint32& mask);
bool SetDeviceStartup(const QString& computer, const QString& device, qint32 startType);
bool StartService(const QString& computer, const QString& service);
bool StopService(const QString& computer, const QString& service);

// Accounts and groups (iterators: startResume 1 starts anew).
bool EnumUsers(const QString& computer, QString& name, qint32 startResume);
bool EnumLocalGroups(const QString& computer, QString& name, qint32 startResume);
bool EnumGlobalGroups(const QString& computer, QString& name, qint32 startResume);
bool EnumServers(const QString& domain, QString& name, qint32 filter, qint32 startResume);
bool GetNameFromSid(const QString& server, QString& account, qint32 authority, const QList<qint32>& subAuthorities);
bool GetSIDFromName(const QString& server, const QString& account, QString& domain, QString& sid);

// Shares, sessions, messages, the link.
bool CheckForShare(const QString& server, const QString& share);
bool GetSharePath(const QString& server, const QString& share, QString& path);
bool DeleteShare(const QString& server, const QString& share);
bool GetShareComment(const QString& server, const QString& share, QString& comment);
bool SetShareComment(const QString& server, const QString& share, const QString& comment);
bool GetShareUserLimit(const QString& server, const QString& share, qint32& limit);
bool SetShareUserLimit(const QString& server, const QString& share, qint32 limit);
bool GetAccessControlEntries(const QString& server, const QString& object, QString& account, QString& permission,
                             qint32 startResume);
bool DeleteResource(const QString& server, qint32 fileId);
bool SendMessage(const QString& recipient, const QString& text);
bool GetNetworkSpeed(const QString& resource, qint32& speed, qint32& delay, qint32& flags);

}  // namespace adminnetx
