#!/bin/sh
# Installs the Debian packages of tools/packages.txt that are missing, and
# the npm packages of the tests into the build tree (QUORLIN_BUILD_DIR, or
# build/).  apt-get and npm run only when something is missing, so a second
# run takes no time.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${QUORLIN_BUILD_DIR:-$here/../build}
npm_packages="manifold-3d@3.5.4"
missing=""
for p in $(grep -v '^#' "$here/packages.txt"); do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing="$missing $p"
  fi
done
command -v npm >/dev/null 2>&1 || missing="$missing nodejs npm"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
if [ -n "$missing" ]; then
  echo "installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
for p in $npm_packages; do
  name=${p%@*}
  version=${p##*@}
  if ! grep -qs "\"version\": \"$version\"" "$build/npm/node_modules/$name/package.json"; then
    echo "installing $p into $build/npm"
    mkdir -p "$build/npm"
    npm install --prefix "$build/npm" --no-audit --no-fund --loglevel=error "$p" >/dev/null
  fi
done
