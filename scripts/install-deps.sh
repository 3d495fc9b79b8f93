#!/usr/bin/env bash
# Installs every Debian package the build, the programs and the tests need.
# Safe to run again: packages already present are left as they are.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ccache
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools
  qt6-webengine-dev qt6-webengine-dev-tools libqt6webenginecore6-bin
  qt6-qpa-plugins libqt6svg6
  libpugixml-dev libqpdf-dev zlib1g-dev
  libgtest-dev libgmock-dev
  xvfb xauth x11-apps imagemagick poppler-utils fonts-dejavu-core
  libreoffice-calc-nogui
  python3
  locales qt6-translations-l10n
  desktop-file-utils appstream shared-mime-info xdg-utils libxml2-utils lintian dpkg-dev fakeroot file
  clang libglib2.0-bin
)

# The users' locale and two others the tests read amounts under.
wanted_locales=(nl_NL.UTF-8 de_DE.UTF-8 en_US.UTF-8)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

have_locales="$(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')"
generate=()
for l in "${wanted_locales[@]}"; do
  short="$(echo "$l" | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')"
  grep -qx "$short" <<<"$have_locales" || generate+=("$l")
done
if [ ${#generate[@]} -gt 0 ]; then
  for l in "${generate[@]}"; do
    $SUDO sed -i "s/^# *\($l UTF-8\)/\1/" /etc/locale.gen
    grep -q "^$l UTF-8" /etc/locale.gen || echo "$l UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
  done
  $SUDO locale-gen >/dev/null
fi
