// corvana-call --query: one directory query, one line of JSON per row.
#pragma once

#include <QString>

namespace corvana_call {

// Runs the command text "<base>;filter;attributes;scope" on the current world,
// paged, and prints each row as {"attribute": value or [values], ...} in the
// order the text names the attributes. 0, or 1 with the error on standard error.
int runQuery(const QString& commandText);

}  // namespace corvana_call
