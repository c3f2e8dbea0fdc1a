#!/usr/bin/env bash
# Lists every place outside the stores that runs SQL or touches the world's
# connection: statements in string literals, world::db(), Stmt and the world's
# transactions, the database header, and the computers' row ids (rowId,
# localComputerId). Exits 1 when it finds one.
# Looked at: the platform, the console, the reporting engine, the add-ons and
# the tools. Stores: the world itself, the fixtures that fill it, and each
# family's store files (*store*, samdb*, scmworld*). Tests and benchmarks are
# not looked at (a benchmark may time the world's own queries).
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$src"
pattern='"[[:space:]]*(SELECT|INSERT|UPDATE|DELETE|REPLACE|CREATE|DROP|ALTER|PRAGMA|WITH|BEGIN|COMMIT|ROLLBACK|SAVEPOINT|RELEASE)[[:space:];]'
pattern+='|world::db\(\)|\bStmt\b|\b(Read)?Transaction\b'
pattern+='|platform/world/db\.h|\b(rowId|localComputerId)\('
found=$(find platform console reporter addons common logreaders netcontrol tools \( -name '*.cpp' -o -name '*.h' \) | grep -v '/tests/' \
  | grep -Ev '^platform/(world|fixtures)/|/[^/]*(store|samdb|scmworld)[^/]*$' | sort \
  | xargs grep -nE "$pattern" || true)
if [[ -n $found ]]; then
  echo "SQL outside the stores:"
  echo "$found"
  exit 1
fi
