#!/usr/bin/env bash
# Prints deb-src entries (deb822) for every archive the machine installs
# packages from, so apt-get source fetches from the same place.
set -euo pipefail
shopt -s nullglob
for file in /etc/apt/sources.list.d/*.sources; do
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       /(^|\n)Types:[^\n]*deb([ \n]|$)/ && !/(^|\n)Types:[^\n]*deb-src/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file"
done
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$file" ] || continue
  sed -n 's/^deb \(\[[^]]*\] \)\?\([^ ]*\) \([^ ]*\) \(.*\)$/Types: deb-src\nURIs: \2\nSuites: \3\nComponents: \4\n/p' "$file"
done
