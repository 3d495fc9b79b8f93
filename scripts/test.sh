#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs all tests: the whole
# suite in the users' locale (Dutch), then the core and window suites once more
# under C.UTF-8.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
bash "$here/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
# The browser engine refuses to start its sandbox as root.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox ${QTWEBENGINE_CHROMIUM_FLAGS:-}"
# Keep the tests away from the real user's settings and working files.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
       XDG_RUNTIME_DIR="$scratch/runtime" TMPDIR="$scratch/tmp"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
cd "$build"
unset LC_ALL LC_NUMERIC LC_MONETARY LANGUAGE
echo "== all tests, LANG=nl_NL.UTF-8"
LANG=nl_NL.UTF-8 ctest --output-on-failure -j "$(nproc)" --timeout 600
echo "== core and window tests, LANG=C.UTF-8"
LANG=C.UTF-8 ctest --output-on-failure -j "$(nproc)" --timeout 600 -L '^(core|window)$'
