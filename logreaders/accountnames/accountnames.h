// The account names the log readers show for the SIDs of records, as
// "DOMAIN\name" (the name alone when the answer has no domain), asked of this
// computer and then of the computer that logged the record. Answers are kept,
// up to a number of them, for SID texts under 100 characters whose answer is
// under 255.
#pragma once

#include <QHash>
#include <QString>

namespace logreaders {

class AccountNames {
public:
  explicit AccountNames(int capacity) : capacity_(capacity) {}

  // The account text of sidText; sidText itself when neither computer knows
  // it or it is no SID.
  QString of(const QString& sidText, const QString& computer);
  void clear() { known_.clear(); }

private:
  int capacity_;
  QHash<QString, QString> known_;   // SID text, account text
};

}  // namespace logreaders
