// Texts both report frames show: the report's title and the product's
// copyright notice, whose year range ends with the current year.
#pragma once

#include <QString>

namespace reporter {

inline const QString kReportTitle = QStringLiteral("Corvana Network Objects Report");

QString CopyrightNotice();

}  // namespace reporter
