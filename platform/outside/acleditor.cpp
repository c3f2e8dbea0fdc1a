#include "platform/outside/acleditor.h"

#include "platform/files/folders.h"
#include "platform/security/acl.h"

namespace platform::outside {

namespace {

namespace sec = security;

QString bare(const QString& server) {
  QString name = server;
  while (name.startsWith(QLatin1Char('\\'))) name.remove(0, 1);
  return name;
}

sec::Trustee trusteeOf(const QString& text) {
  sec::Trustee t;
  if (const auto sid = sec::Sid::parse(text)) t.sid = *sid;
  else t.name = text;
  return t;
}

// The object's list, read and written by the calls of its kind.
Status readList(const QString& path, qint32 type, std::optional<sec::Acl>& dacl) {
  if (type == AclEditor::Share) return sec::GetNamedSecurityInfo(path, sec::SE_LMSHARE, sec::DACL_SECURITY_INFORMATION, dacl);
  return files::GetFolderSecurity(path, dacl);
}

Status writeList(const QString& path, qint32 type, const sec::Acl& dacl) {
  if (type == AclEditor::Share) return sec::SetNamedSecurityInfo(path, sec::SE_LMSHARE, sec::DACL_SECURITY_INFORMATION, dacl);
  return files::SetFolderSecurity(path, dacl);
}

Status addEntry(const QString& server, const QString& path, qint32 type, const QString& trustee, qint32 mask, qint32 mode,
                qint32 inheritance) {
  const auto unc = files::parseUncPath(path);
  if (!unc) return ERROR_INVALID_NAME;
  const bool knownType = type == AclEditor::Folder || type == AclEditor::Share;
  const bool knownMode = mode >= sec::GRANT_ACCESS && mode <= sec::REVOKE_ACCESS;
  if (!knownType || !knownMode || unc->server.compare(bare(server), Qt::CaseInsensitive) != 0) return ERROR_INVALID_PARAMETER;
  if (type == AclEditor::Share && !unc->folder.isEmpty()) return ERROR_INVALID_PARAMETER;
  std::optional<sec::Acl> old;
  if (const Status s = readList(path, type, old)) return s;
  sec::ExplicitAccess entry;
  entry.permissions = quint32(mask);
  entry.mode = sec::AccessMode(mode);
  entry.inheritance = quint32(inheritance);
  entry.trustee = trusteeOf(trustee);
  sec::Acl updated;
  if (const Status s = sec::SetEntriesInAcl({entry}, old, updated)) return s;
  return writeList(path, type, updated);
}

}  // namespace

bool AclEditor::AddAccessEntry(const QString& ServerName, const QString& ObjectPath, qint32 ObjectType, const QString& Trustee,
                               qint32 AccessMask, qint32 AccessMode, qint32 Inheritance, qint32& Result) {
  Result = qint32(addEntry(ServerName, ObjectPath, ObjectType, Trustee, AccessMask, AccessMode, Inheritance));
  return Result == 0;
}

com::Object CreateAclEditor() { return com::Object::wrap(new AclEditor, true); }

}  // namespace platform::outside
