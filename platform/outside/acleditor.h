// Stand-in for AclEditor, the outside class that grants rights on a share or
// a folder of a server: each AddAccessEntry adds one entry for a trustee to
// the discretionary access list of a share ("\\SERVER\share") or of a folder
// below a share ("\\SERVER\share\folder"), through the platform's security
// calls for shares and folders.
//
// A whole list can also be built first and set in one step: InitShareAcl or
// ClearAcl starts an empty list for one object, the AddAccessEntry calls for
// that object then add to it (an unknown trustee fails the call and leaves
// the list as it was) without writing anything, and ApplyAcl sets the
// object's list to it at once. A failure half-way thus never leaves the
// object with part of a list.
#pragma once

#include "platform/export.h"
#include "platform/com/object.h"
#include "platform/security/acl.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace platform::outside {

class CORVANA_PLATFORM_EXPORT AclEditor : public QObject {
  Q_OBJECT
  Q_CLASSINFO("CLSID", "{5C1E0F7B-8A52-4C37-9E0D-2B64E1D7A3F1}")
  Q_CLASSINFO("Interface", "{0B7D2E95-61C4-4F8A-B3E2-7A9C5D1F4E68}")

public:
  // ObjectType: the object the path names.
  enum : qint32 { Folder = 1, Share = 5 };

  explicit AclEditor(QObject* parent = nullptr) : QObject(parent) {}

  // Adds an entry for Trustee (an account name, "DOMAIN\name" or "name",
  // looked up on this computer, or an identifier "S-1-5-32-544") to the
  // list of ObjectPath on ServerName: AccessMode as SetEntriesInAcl takes
  // it (1 grant: add AccessMask to the trustee's access, 2 set: the
  // trustee's entries become one allowing exactly AccessMask, 3 deny,
  // 4 revoke), Inheritance the new entry's inheritance flags. ObjectPath
  // must be a UNC path on ServerName (with or without its "\\"). Result
  // receives the platform's answer: 0, ERROR_INVALID_PARAMETER (another
  // server, an unknown type or mode), ERROR_NONE_MAPPED (an unknown
  // trustee), or the answers of the share and folder security calls.
  // True when the entry was written.
  Q_INVOKABLE bool AddAccessEntry(const QString& ServerName, const QString& ObjectPath, qint32 ObjectType,
                                  const QString& Trustee, qint32 AccessMask, qint32 AccessMode, qint32 Inheritance,
                                  qint32& Result);
  // Starts an empty list for the share ShareName of ServerName ("\\" + name).
  Q_INVOKABLE bool InitShareAcl(const QString& ServerName, const QString& ShareName, qint32& Result);
  // Starts an empty list for the object ObjectPath of type ObjectType.
  Q_INVOKABLE bool ClearAcl(const QString& ObjectPath, qint32 ObjectType, qint32 Reserved, qint32& Result);
  // Sets the object's list to the one built since InitShareAcl or ClearAcl,
  // in one write; false (Result ERROR_INVALID_FUNCTION) when none was started.
  Q_INVOKABLE bool ApplyAcl(qint32& Result);

private:
  struct Pending {
    QString server;
    QString path;
    qint32 type = Share;
    std::vector<security::ExplicitAccess> entries;
  };
  std::optional<Pending> pending_;
};

// A new instance, as creating the class gives one.
CORVANA_PLATFORM_EXPORT com::Object CreateAclEditor();

}  // namespace platform::outside
