// The main window's calls into its Lanbridge control NetX, late-bound by
// DISPID as the console binds the control. A call the control cannot take
// (no control, a failing dispatch) raises com::Error.
#pragma once

#include "platform/com/object.h"

#include <QString>
#include <QVariant>

namespace netx {

// One call into the control by DISPID; args hold what the control wrote back
// to its by-reference parameters.
QVariant invoke(const platform::com::Object& NetX, qint32 dispid, QVariantList& args);
// A call with one by-reference text, args[byRef]: the control's answer, and
// what the control wrote there in text.
bool callForText(const platform::com::Object& NetX, qint32 dispid, QVariantList args, int byRef, QString& text);

bool EnumUsers(const platform::com::Object& NetX, const QString& ComputerName, QString& CurrentUserName, qint32 StartResume);
bool EnumServers(const platform::com::Object& NetX, const QString& DomainName, QString& CurrentServerName, qint32 FilterFlags,
                 qint32 StartResume);
bool EnumTrusting(const platform::com::Object& NetX, const QString& ComputerName, QString& CurrentTrustName, qint32 StartResume);
bool EnumGlobalGroups(const platform::com::Object& NetX, const QString& ComputerName, QString& CurrentGroupName, qint32 StartResume);
bool EnumLocalGroups(const platform::com::Object& NetX, const QString& ComputerName, QString& CurrentGroupName, qint32 StartResume);
bool GetFullNameDesc(const platform::com::Object& NetX, const QString& ServerName, const QString& UserName, QString& FullName,
                     QString& Description);
bool DeleteUser(const platform::com::Object& NetX, const QString& ComputerName, const QString& UserName);
bool DeleteGroup(const platform::com::Object& NetX, const QString& ServerName, const QString& GroupName, bool IsLocal);
// Netlogon control function Opcode (2 replicate, 3 synchronise, 4 replicate to the whole domain) on ServerName.
bool DcOperations(const platform::com::Object& NetX, const QString& ServerName, qint32 Opcode);
bool SetServerShowHide(const platform::com::Object& NetX, const QString& ServerName, bool IsHidden);

// The iterator form shared by the user and group enumerations.
using Iterator = bool (*)(const platform::com::Object&, const QString&, QString&, qint32);

}  // namespace netx
