#include "query.h"

#include "jsonline.h"

#include "platform/ado/ado.h"

#include <cstdio>

namespace corvana_call {

int runQuery(const QString& commandText) {
  platform::ado::DirectoryQuery query;
  platform::ado::SearchPreferences prefs;
  prefs.pageSize = platform::ado::kServerPageLimit;
  QString error;
  if (const platform::HRESULT hr = query.execute(commandText, prefs, &error); hr != platform::S_OK) {
    std::fprintf(stderr, "corvana-call: %s (0x%08X)\n", qPrintable(error), unsigned(hr));
    return 1;
  }
  std::vector<QVariantList> rows;
  while (query.nextPage(rows)) {
    for (const QVariantList& row : rows) {
      QStringList fields;
      for (qsizetype i = 0; i < row.size(); ++i)
        fields << jsonText(query.columns()[i]) + QStringLiteral(": ") + jsonText(row[i]);
      std::fprintf(stdout, "{%s}\n", qPrintable(fields.join(QStringLiteral(", "))));
    }
  }
  std::fflush(stdout);
  return 0;
}

}  // namespace corvana_call
