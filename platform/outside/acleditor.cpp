/*
 * Edits access lists either at once or through a list built in memory. AddAccessEntry normally
 * reads the object's list, merges one entry and writes it back; while pending_ holds a list for
 * the same path and type, it only collects the entry there. ClearAcl, or InitShareAcl through it,
 * starts that list and ApplyAcl writes it and ends it. Every public method reports through
 * answer(), which sets Result and the return value together.
 */
#include "platform/outside/acleditor.h"

#include "platform/files/folders.h"
#include "platform/security/acl.h"

namespace platform::outside {

namespace {

namespace sec = security;

// Lets "\\SERVER" and "SERVER" compare as the same server.
QString bare(const QString& server) {
  QString name = server;
  while (name.startsWith(QLatin1Char('\\'))) name.remove(0, 1);
  return name;
}

sec::Trustee trusteeOf(const QString& text) {
  sec::Trustee t;
  // Text that parses as an identifier is used as one; anything else is kept as a name, to be
  // resolved when the list is built.
  if (const auto sid = sec::Sid::parse(text)) t.sid = *sid;
  else t.name = text;
  return t;
}

// The object's list, read and written by the calls of its kind.
Status readList(const QString& path, qint32 type, std::optional<sec::Acl>& dacl) {
  // Every type other than Share goes to the folder calls, so checkObject must have accepted the
  // type first. writeList relies on the same.
  if (type == AclEditor::Share) return sec::GetNamedSecurityInfo(path, sec::SE_LMSHARE, sec::DACL_SECURITY_INFORMATION, dacl);
  return files::GetFolderSecurity(path, dacl);
}

Status writeList(const QString& path, qint32 type, const sec::Acl& dacl) {
  if (type == AclEditor::Share) return sec::SetNamedSecurityInfo(path, sec::SE_LMSHARE, sec::DACL_SECURITY_INFORMATION, dacl);
  return files::SetFolderSecurity(path, dacl);
}

// The path names an object of the type on the server.
Status checkObject(const QString& server, const QString& path, qint32 type) {
  const auto unc = files::parseUncPath(path);
  if (!unc) return ERROR_INVALID_NAME;
  const bool knownType = type == AclEditor::Folder || type == AclEditor::Share;
  if (!knownType || unc->server.compare(bare(server), Qt::CaseInsensitive) != 0) return ERROR_INVALID_PARAMETER;
  // A share is named by server and share alone: "\\SRV\data\in" is valid for Folder but not for
  // Share.
  if (type == AclEditor::Share && !unc->folder.isEmpty()) return ERROR_INVALID_PARAMETER;
  return ERROR_SUCCESS;
}

sec::ExplicitAccess entryOf(const QString& trustee, qint32 mask, qint32 mode, qint32 inheritance) {
  sec::ExplicitAccess entry;
  // The mask arrives signed; the cast keeps its bits, so -2147483648 becomes 0x80000000.
  entry.permissions = quint32(mask);
  entry.mode = sec::AccessMode(mode);
  entry.inheritance = quint32(inheritance);
  entry.trustee = trusteeOf(trustee);
  return entry;
}

Status addEntry(const QString& server, const QString& path, qint32 type, const QString& trustee, qint32 mask, qint32 mode,
                qint32 inheritance) {
  if (const Status s = checkObject(server, path, type)) return s;
  // Checked before entryOf casts the number to the enum, so no value outside the range reaches
  // SetEntriesInAcl.
  if (mode < sec::GRANT_ACCESS || mode > sec::REVOKE_ACCESS) return ERROR_INVALID_PARAMETER;
  std::optional<sec::Acl> old;
  if (const Status s = readList(path, type, old)) return s;
  sec::Acl updated;
  // The new list is built completely before anything is written; an unknown trustee therefore
  // leaves the object unchanged.
  if (const Status s = sec::SetEntriesInAcl({entryOf(trustee, mask, mode, inheritance)}, old, updated)) return s;
  return writeList(path, type, updated);
}

bool answer(Status s, qint32& Result) {
  Result = qint32(s);
  return s == ERROR_SUCCESS;
}

}  // namespace

bool AclEditor::AddAccessEntry(const QString& ServerName, const QString& ObjectPath, qint32 ObjectType, const QString& Trustee,
                               qint32 AccessMask, qint32 AccessMode, qint32 Inheritance, qint32& Result) {
  // An entry for any other object is written immediately and leaves the pending list as it is.
  // Paths are compared as text, ignoring case.
  if (!pending_ || pending_->path.compare(ObjectPath, Qt::CaseInsensitive) != 0 || pending_->type != ObjectType)
    return answer(addEntry(ServerName, ObjectPath, ObjectType, Trustee, AccessMask, AccessMode, Inheritance), Result);
  if (const Status s = checkObject(ServerName, ObjectPath, ObjectType)) return answer(s, Result);
  if (AccessMode < sec::GRANT_ACCESS || AccessMode > sec::REVOKE_ACCESS) return answer(ERROR_INVALID_PARAMETER, Result);
  // The entry is tried on the list built so far, so that an unknown trustee fails here.
  std::vector<sec::ExplicitAccess> entries = pending_->entries;
  entries.push_back(entryOf(Trustee, AccessMask, AccessMode, Inheritance));
  sec::Acl trial;
  // Starts from an empty list, just as ApplyAcl will, so the trial runs the same merge. Only its
  // status matters; the entries are kept once it succeeds.
  if (const Status s = sec::SetEntriesInAcl(entries, sec::Acl{}, trial)) return answer(s, Result);
  pending_->entries = std::move(entries);
  return answer(ERROR_SUCCESS, Result);
}

bool AclEditor::InitShareAcl(const QString& ServerName, const QString& ShareName, qint32& Result) {
  // Both "SRV" and "\\SRV" with the share "data" give "\\SRV\data".
  const QString path = QStringLiteral("\\\\") + bare(ServerName) + QLatin1Char('\\') + ShareName;
  return ClearAcl(path, Share, 0, Result);
}

bool AclEditor::ClearAcl(const QString& ObjectPath, qint32 ObjectType, qint32 Reserved, qint32& Result) {
  Q_UNUSED(Reserved);
  const auto unc = files::parseUncPath(ObjectPath);
  if (!unc) return answer(ERROR_INVALID_NAME, Result);
  if (const Status s = checkObject(unc->server, ObjectPath, ObjectType)) return answer(s, Result);
  // Replaces any list begun earlier and not applied. The object itself is untouched until
  // ApplyAcl.
  pending_ = Pending{unc->server, ObjectPath, ObjectType, {}};
  return answer(ERROR_SUCCESS, Result);
}

bool AclEditor::ApplyAcl(qint32& Result) {
  if (!pending_) return answer(ERROR_INVALID_FUNCTION, Result);
  sec::Acl list;
  // The entries replace the object's old list instead of merging with it; with none added, an
  // empty list is written.
  Status s = sec::SetEntriesInAcl(pending_->entries, sec::Acl{}, list);
  if (s == ERROR_SUCCESS) s = writeList(pending_->path, pending_->type, list);
  // The list is dropped even if the write failed, so another attempt must begin again with
  // ClearAcl or InitShareAcl.
  pending_.reset();
  return answer(s, Result);
}

com::Object CreateAclEditor() { return com::Object::wrap(new AclEditor, true); }

}  // namespace platform::outside
