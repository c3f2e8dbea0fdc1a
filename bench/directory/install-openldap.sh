#!/usr/bin/env bash
# Installs OpenLDAP's server and client tools for the directory benchmark into
# a private folder, never as a system service: the Debian packages are
# downloaded and unpacked (their install scripts do not run), together with
# any library they need that the system lacks. Prints the folder.
set -euo pipefail
dest="${CORVANA_OPENLDAP_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/corvana-bench/openldap}"
if [ -x "$dest/usr/sbin/slapd" ] && [ -x "$dest/usr/bin/ldapsearch" ]; then
  echo "$dest"
  exit 0
fi
mkdir -p "$dest/debs"
cd "$dest/debs"
apt-get download slapd ldap-utils >/dev/null
for deb in ./*.deb; do dpkg-deb -x "$deb" "$dest"; done
# The libraries they depend on that this system lacks, unpacked beside them.
for pkg in $(apt-cache depends --no-recommends --no-suggests slapd ldap-utils 2>/dev/null |
             awk '/Depends:/ && $2 ~ /^lib/ {print $2}' | sort -u); do
  dpkg -s "$pkg" >/dev/null 2>&1 || apt-get download "$pkg" >/dev/null
done
for deb in ./*.deb; do dpkg-deb -x "$deb" "$dest"; done
missing=$(LD_LIBRARY_PATH="$dest/usr/lib/x86_64-linux-gnu" ldd "$dest/usr/sbin/slapd" "$dest/usr/bin/ldapsearch" |
          awk '/not found/ {print $1}' | sort -u)
if [ -n "$missing" ]; then
  echo "install-openldap: still missing: $missing" >&2
  exit 1
fi
echo "$dest"
