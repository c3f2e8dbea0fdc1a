// The program's version, "major.minor.revision".
#pragma once

#include <QString>

inline const QString kProgramVersion = QStringLiteral(CORVANA_VERSION);
