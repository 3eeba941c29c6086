#!/usr/bin/env bash
# Installs the Debian packages the project builds with, when any is missing.
set -euo pipefail
# dpkg-dev (dpkg-shlibdeps) and file make the Debian package; man-db and gzip open and pack the
# manual pages; clang-format checks the layout of the sources (scripts/check-format.sh).
# unixodbc-dev reaches databases on a server; tdsodbc is the driver for SQL Server;
# odbc-postgresql, libsqliteodbc and postgresql (a server the tests start in a temporary folder)
# are what the ODBC backend's tests run against.
packages=(g++ cmake ninja-build pkg-config libsqlite3-dev sqlite3 libgtest-dev libgmock-dev
          libbenchmark-dev libfmt-dev libcli11-dev libreadline-dev dpkg-dev file man-db gzip
          clang-format unixodbc-dev tdsodbc odbc-postgresql libsqliteodbc postgresql)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
