/*
 * Cuts the country resource into lines and fills the two lookup tables and the name list in one
 * pass.
 */
#include "console/ad-editors/countries.h"

#include "platform/runtime/codepage.h"

#include <QFile>

namespace adeditors {

CountryTables ParseCountryList(const QString& text) {
  CountryTables t;
  QStringView rest(text);
  for (;;) {
    // A line without a TAB before its CR is no country: the list ends there.
    const qsizetype tab = rest.indexOf(QLatin1Char('\t'));
    const qsizetype cr = rest.indexOf(QLatin1Char('\r'));
    // A TAB found beyond the CR belongs to a later line, so this line has none.
    if (tab < 0 || cr < 0 || cr < tab) break;
    const QString name = rest.left(tab).toString().toUpper();
    // For "FRANCE<TAB>FR<CR>" tab is 6 and cr is 9, so two characters are taken from position 7.
    const QString code = rest.mid(tab + 1, cr - tab - 1).toString();
    rest = rest.mid(cr + 1);
    t.nameToCode.insert(name, code);
    t.codeToName.insert(code.toUpper(), name);
    t.names << name;
    if (rest.size() < 3) break;
    rest = rest.mid(1);   // the LF
  }
  return t;
}

CountryTables LoadCountryList() {
  QFile resource(QStringLiteral(":/ad-editors/countries.txt"));
  if (!resource.open(QIODevice::ReadOnly)) return {};
  return ParseCountryList(platform::runtime::fromAnsi(resource.readAll()));
}

}  // namespace adeditors
