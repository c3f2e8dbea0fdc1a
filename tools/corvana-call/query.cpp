/*
 * Runs one directory query page by page and appends each row as a JSON object to the shared output
 * buffer, which main() flushes after the return.
 */
#include "tools/corvana-call/query.h"

#include "tools/corvana-call/jsonline.h"
#include "tools/corvana-call/output.h"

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
  // The attribute names as JSON, once.
  std::vector<QByteArray> names;
  for (const QString& column : query.columns()) {
    QByteArray name;
    appendJsonString(name, column);
    names.push_back(name + ": ");
  }
  std::vector<QVariantList> rows;
  // The reference stays good across lineDone(): a flush truncates this same buffer in place, and
  // the next row goes on appending to it.
  QByteArray& line = out().buffer();
  while (query.nextPage(rows)) {
    for (const QVariantList& row : rows) {
      line += '{';
      for (qsizetype i = 0; i < row.size(); ++i) {
        if (i) line += ", ";
        // A value finds its name by position, so a row must keep the order of columns().
        line += names[size_t(i)];
        appendJson(line, row[i]);
      }
      line += "}\n";
      out().lineDone();
    }
  }
  return 0;
}

}  // namespace corvana_call
