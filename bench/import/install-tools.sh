#!/usr/bin/env bash
# Installs what the import benchmark compares against: Samba's ldb tools and
# the SQLite shell as Debian packages (neither runs a service), and OpenLDAP
# in a private folder through the directory benchmark's installer (never as a
# system service). Prints the OpenLDAP folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
missing=()
for p in ldb-tools sqlite3; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >&2
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi
"$here/../directory/install-openldap.sh"
