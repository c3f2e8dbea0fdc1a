// The two forms in which the log readers give a record's time: the classic
// control's ctime text ("Thu Jan 05 09:07:03 2006", the day padded to two
// characters) and the channel reader's stamp "M_d_yyyy_H_m_s".
#pragma once

#include <QDateTime>
#include <QString>

namespace eventdates {

// The display text: a stamp in the general date form, a ctime text as the
// short date, a blank and the long time; "" when the text cannot be read.
QString FixDate(const QString& CPlusDate);
// The time the text gives; the current date and time when it cannot be read.
QDateTime ParseEventDate(const QString& text);

}  // namespace eventdates
