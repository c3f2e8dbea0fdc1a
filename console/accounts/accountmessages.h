// Texts the account dialogs share.
#pragma once

#include <QString>

namespace accountmessages {

// The account dialogs' generic failure: string-table entries 101, 102 and
// 103, one to a line.
inline QString OperationFailed() {
  return QStringLiteral(
      "The operation could not be completed.\r\n"
      "The object may have been deleted by another administrator, you may have insufficient rights to access/write to this "
      "object, or a network connection/name resolution problem (e.g. DNS, WINS, NetBIOS) may exist.\r\n"
      "Select Refresh from the View menu to see if the object still exists.");
}

// String-table entry 105: a directory search at load failed.
inline QString PartialQueryFailed() {
  return QStringLiteral(
      "The Active Directory database could not be partially queried.  You may be experiencing network difficulties, or you may "
      "have insufficient rights (e.g. READ) on the objects you are attempting to query.  Verify that you have sufficient rights "
      "on the Active Directory Access Control Lists (ACLs), and check network connectivity and name resolution.");
}

// String-table entry 110: a membership change failed.
inline QString MembershipFailed() {
  return QStringLiteral(
      "Errors occurred when adjusting the membership on this group.  You may have insufficient rights to perform a membership "
      "change on this group, the group may have been deleted by another administrator, or network problems may be preventing "
      "you from communicating with the AD server.  Please reexamine the group and reattempt the operation.");
}

}  // namespace accountmessages
