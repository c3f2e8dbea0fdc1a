// Helpers of the directory search tests: a search run to its end.
#pragma once

#include "platform/ado/ado.h"

#include <QStringList>
#include <QVariantList>

#include <vector>

namespace platform::ado {

struct Result {
  HRESULT hr = E_FAIL;
  QString error;
  std::vector<QVariantList> rows;
  std::vector<size_t> pages;   // rows per page
  QStringList column(int i) const {
    QStringList out;
    for (const QVariantList& r : rows) out << r[i].toString();
    return out;
  }
};

inline Result search(const QString& text, SearchPreferences prefs = {}) {
  if (prefs.pageSize == 0 && prefs.sizeLimit == 0) prefs.pageSize = 1000;
  Result r;
  DirectoryQuery q;
  r.hr = q.execute(text, prefs, &r.error);
  std::vector<QVariantList> page;
  while (q.nextPage(page)) {
    r.pages.push_back(page.size());
    for (QVariantList& row : page) r.rows.push_back(std::move(row));
  }
  return r;
}

}  // namespace platform::ado
