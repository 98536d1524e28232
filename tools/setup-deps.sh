#!/usr/bin/env bash
# Installs the Debian packages listed in tools/debian-packages.txt that are not
# installed yet, and generates the test locales that are missing. Idempotent:
# does nothing (and touches no network) when all are there.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
list="$here/debian-packages.txt"

missing=()
while read -r pkg; do
  pkg=${pkg%%#*}; pkg=${pkg//[[:space:]]/}
  [ -n "$pkg" ] || continue
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done < "$list"

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

if [ ${#missing[@]} -gt 0 ]; then
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "This set-up script knows Debian's apt-get only; install them by hand." >&2
    exit 1
  fi
  if [ ${#sudo_cmd[@]} -gt 0 ] && ! command -v sudo >/dev/null 2>&1; then
    echo "Need root or sudo to install: ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing ${#missing[@]} missing package(s): ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Locales some tests run under: a decimal comma (de_DE) and native digits
# (fa_IR). Generated once from the `locales` package's sources; no network.
for loc in de_DE fa_IR; do
  if ! locale -a 2>/dev/null | grep -qix "$loc\.utf-\?8"; then
    if ! "${sudo_cmd[@]}" localedef -i "$loc" -c -f UTF-8 "$loc.UTF-8" >/dev/null 2>&1; then
      echo "Could not generate the locale $loc.UTF-8; tests under it run in the C locale." >&2
    fi
  fi
done
