#!/usr/bin/env bash
# Installs the dependencies, builds everything and starts Ramiqo on the demo estimate.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
bash "$here/scripts/build.sh"
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox ${QTWEBENGINE_CHROMIUM_FLAGS:-}"
exec "$build/bin/Ramiqo" "CUFFILE=$build/bin/ZIDErez.xml" "$@"
