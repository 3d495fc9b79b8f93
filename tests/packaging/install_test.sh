#!/usr/bin/env bash
# install_test.sh BUILD_DIR VERSION
# Installs the build into a scratch folder (nothing of the system is touched), moves the
# installed tree away from where it was installed so only paths relative to the installed
# programs can work, and runs and checks it from there; then builds the Debian package.
set -euo pipefail
build=$1
version=$2
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FOUT: $*" >&2; exit 1; }
step() { echo "== $*"; }

step "cmake --install into a scratch DESTDIR"
DESTDIR="$scratch/stage" cmake --install "$build" --prefix /usr >/dev/null
mv "$scratch/stage" "$scratch/moved"
root="$scratch/moved/usr"

expected_files=(
  bin/Ramiqo bin/Tesloka bin/ramiqo-cli bin/tesloka-cli
  libexec/ramiqo/ramiqo-pdf share/ramiqo/ZIDErez.xml share/ramiqo/jquery-3.6.4.min.js
  share/applications/nl.ramiqo.Ramiqo.desktop share/applications/nl.ramiqo.Tesloka.desktop
  share/mime/packages/ramiqo.xml
  share/metainfo/nl.ramiqo.Ramiqo.metainfo.xml share/metainfo/nl.ramiqo.Tesloka.metainfo.xml
  share/man/man1/ramiqo-cli.1.gz share/man/man1/tesloka-cli.1.gz
  share/man/man1/Ramiqo.1.gz share/man/man1/Tesloka.1.gz
  share/doc/ramiqo/copyright share/doc/ramiqo/changelog.gz
)
for icon in apps/nl.ramiqo.Ramiqo apps/nl.ramiqo.Tesloka mimetypes/application-x-cuf+xml; do
  expected_files+=("share/icons/hicolor/scalable/$icon.svg")
  for size in 16 22 24 32 48 64 128 256; do
    expected_files+=("share/icons/hicolor/${size}x${size}/$icon.png")
  done
done
for f in "${expected_files[@]}"; do
  [ -s "$root/$f" ] || fail "not installed: $f"
done
for size in 16 48 256; do
  png="$root/share/icons/hicolor/${size}x${size}/apps/nl.ramiqo.Ramiqo.png"
  file -b "$png" | grep -q "PNG image data, $size x $size" || fail "$png: $(file -b "$png")"
done

step "the installed programs find the files they carry beside themselves"
paths="$("$root/bin/ramiqo-cli" paths)"
check_path() {
  local found
  found="$(sed -n "s/^$1: //p" <<<"$paths")"
  [ "$found" = "$2" ] || fail "$1: '$found', expected '$2'"
}
check_path pdf-renderer "$root/libexec/ramiqo/ramiqo-pdf"
check_path demo "$root/share/ramiqo/ZIDErez.xml"
check_path jquery "$root/share/ramiqo/jquery-3.6.4.min.js"

demo="$root/share/ramiqo/ZIDErez.xml"
"$root/bin/ramiqo-cli" tree "$demo" --chapters 2 --locale nl_NL >"$scratch/tree-installed"
"$build/bin/ramiqo-cli" tree "$build/bin/ZIDErez.xml" --chapters 2 --locale nl_NL >"$scratch/tree-build"
[ -s "$scratch/tree-installed" ] || fail "ramiqo-cli tree printed nothing"
cmp -s "$scratch/tree-installed" "$scratch/tree-build" || fail "installed ramiqo-cli reads the demo differently"

"$root/bin/ramiqo-cli" project "$demo" --html "$scratch/project.html" --csv "$scratch/project.csv" --locale nl_NL
grep -qF "src=\"file://$root/share/ramiqo/jquery-3.6.4.min.js\"" "$scratch/project.html" ||
  fail "the project document does not fall back to the installed jQuery"

"$root/bin/ramiqo-cli" pdf "$demo" "$scratch/demo.pdf" --locale nl_NL
[ "$(head -c 5 "$scratch/demo.pdf")" = "%PDF-" ] || fail "the installed PDF renderer made no PDF"

for program in Ramiqo Tesloka; do
  answer="$(QT_QPA_PLATFORM=offscreen "$root/bin/$program" --version)"
  [ "$answer" = "$program $version" ] || fail "$program --version: '$answer'"
done

step "desktop entries, AppStream data, file type"
desktop-file-validate "$root"/share/applications/*.desktop
for f in "$root"/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net "$f" >"$scratch/appstream.log" 2>&1 || { cat "$scratch/appstream.log"; fail "$f"; }
done
xmllint --noout "$root/share/mime/packages/ramiqo.xml"

# A user's data folder with only our definitions, as the package's triggers would leave it.
export XDG_DATA_HOME="$scratch/xdg"
mkdir -p "$XDG_DATA_HOME/mime/packages" "$XDG_DATA_HOME/applications"
cp "$root/share/mime/packages/ramiqo.xml" "$XDG_DATA_HOME/mime/packages/"
cp "$root"/share/applications/*.desktop "$XDG_DATA_HOME/applications/"
update-mime-database "$XDG_DATA_HOME/mime" 2>&1 | tee "$scratch/mime.log"
[ ! -s "$scratch/mime.log" ] || fail "update-mime-database complained"
update-desktop-database "$XDG_DATA_HOME/applications"

# The file manager's view: a desktop that asks the shared MIME database (xdg-mime reads
# the database through gio there; without a desktop it falls back to file(1)).
cp "$demo" "$scratch/Begroting van de aannemer.bestand"
printf '<?xml version="1.0"?>\n<notities><regel/></notities>\n' >"$scratch/Notities.bestand"
command -v gio >/dev/null || fail "xdg-mime needs gio here (Debian package libglib2.0-bin)"
query() { XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$1"; }
[ "$(query "$scratch/Begroting van de aannemer.bestand")" = application/x-cuf+xml ] ||
  fail "a CUF file with an unusual name is $(query "$scratch/Begroting van de aannemer.bestand")"
[ "$(query "$scratch/Notities.bestand")" = application/xml ] ||
  fail "another XML file is $(query "$scratch/Notities.bestand")"
default="$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query default application/x-cuf+xml)"
[ "$default" = nl.ramiqo.Ramiqo.desktop ] || fail "CUF files open with '$default'"

step "Debian package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack"; }
deb="$(ls "$scratch"/package/*.deb)"
dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's,^\./,,' >"$scratch/contents"
for f in "${expected_files[@]}"; do
  grep -qx "usr/$f" "$scratch/contents" || fail "not in the package: usr/$f"
done
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in libc6 libqt6webenginecore6 libqt6widgets6 libqpdf qt6-qpa-plugins; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
lintian --allow-root --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 || true
cat "$scratch/lintian.log"
if grep -q '^E:' "$scratch/lintian.log"; then fail "lintian reports errors"; fi
echo "ok"
