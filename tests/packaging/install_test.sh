#!/usr/bin/env bash
# install_test.sh BUILD_DIR VERSION MIME_TYPE_PROBE
# Installs the build into a scratch folder (nothing of the system is touched), moves the
# installed tree away from where it was installed so only paths relative to the installed
# programs can work, and runs and checks it from there; then builds the Debian package.
set -euo pipefail
build=$1
version=$2
mime_type_probe=$3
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
  share/mime/packages/ramiqo.xml share/mime/packages/ramiqo-cuf-xml-names.xml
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
xmllint --noout "$root"/share/mime/packages/*.xml

# A user's data folder with only our definitions, as the package's triggers would leave it.
export XDG_DATA_HOME="$scratch/xdg"
mkdir -p "$XDG_DATA_HOME/mime/packages" "$XDG_DATA_HOME/applications"
cp "$root"/share/mime/packages/*.xml "$XDG_DATA_HOME/mime/packages/"
cp "$root"/share/applications/*.desktop "$XDG_DATA_HOME/applications/"
update-mime-database "$XDG_DATA_HOME/mime" 2>&1 | tee "$scratch/mime.log"
[ ! -s "$scratch/mime.log" ] || fail "update-mime-database complained"
update-desktop-database "$XDG_DATA_HOME/applications"

# The file manager's view. A CUF estimate is a CUF estimate whatever its name, .xml
# included; every other file keeps the type it has without our definition, also when its
# content gives the readers nothing to go on.
# file name | expected type | content (a printf format; "demo" is the demo estimate)
file_types=(
  'Begroting van de aannemer.bestand|application/x-cuf+xml|demo'
  'begroting.xml|application/x-cuf+xml|demo'
  'begroting met bom.xml|application/x-cuf+xml|\xef\xbb\xbf<?xml version="1.0"?>\n<!-- export -->\n<CUF xmlns="x-schema:CufSchema.xml">\n</CUF>\n'
  'Notities.bestand|application/xml|<?xml version="1.0"?>\n<notities><regel/></notities>\n'
  'notities.xml|application/xml|<?xml version="1.0"?>\n<note><to>Jan</to></note>\n'
  'zonder declaratie.xml|application/xml|<note><to>Jan</to></note>\n'
  'bijna cuf.xml|application/xml|<?xml version="1.0"?>\n<CUFFERS><CUF/></CUFFERS>\n'
  'tekening.xml|application/xml|<?xml version="1.0"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>\n'
  'onleesbaar.xml|application/xml|\x01\x02\x03\x04\xff\xfe\x00\x00binary'
  'pom.xml|text/x-maven+xml|<?xml version="1.0"?>\n<project><modelVersion>4.0.0</modelVersion></project>\n'
)
mkdir -p "$scratch/files"
for entry in "${file_types[@]}"; do
  IFS='|' read -r name expected content <<<"$entry"
  if [ "$content" = demo ]; then cp "$demo" "$scratch/files/$name"; else printf "$content" >"$scratch/files/$name"; fi
done
# check_file_types WHAT all|others COMMAND...: COMMAND FILE prints the type it gives FILE;
# "others" checks only the files that are no CUF estimate.
check_file_types() {
  local what=$1 which=$2 entry name expected content found
  shift 2
  for entry in "${file_types[@]}"; do
    IFS='|' read -r name expected content <<<"$entry"
    [ "$which" = all ] || [ "$expected" != application/x-cuf+xml ] || continue
    found="$("$@" "$scratch/files/$name")"
    [ "$found" = "$expected" ] || fail "$what: '$name' is $found, expected $expected"
  done
}
command -v gio >/dev/null || fail "xdg-mime needs gio here (Debian package libglib2.0-bin)"
# A desktop that asks the shared MIME database (xdg-mime reads it through gio there;
# without a desktop it falls back to file(1)).
xdg_mime_type() { XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$1"; }
check_file_types "xdg-mime, definition in the user's data folder" all xdg_mime_type

# As the package leaves it: our definition in the same database as the shared ones, read
# by GIO and by Qt (whose readers settle a tie of names differently).
system_share="$scratch/system/share"
mkdir -p "$system_share/mime/packages" "$scratch/empty"
cp /usr/share/mime/packages/*.xml "$root"/share/mime/packages/*.xml "$system_share/mime/packages/"
update-mime-database "$system_share/mime" >/dev/null
system_gio_type() {
  XDG_DATA_HOME="$scratch/empty" XDG_DATA_DIRS="$system_share" gio info -a standard::content-type "$1" |
    sed -n 's/^ *standard::content-type: //p'
}
system_qt_type() { XDG_DATA_HOME="$scratch/empty" XDG_DATA_DIRS="$system_share" "$mime_type_probe" "$1"; }
check_file_types "gio, one system database" all system_gio_type
check_file_types "Qt, one system database" all system_qt_type

# Installed elsewhere the definition lands in a database of its own, where Qt would let a
# claim on *.xml names hide the plain XML type's: there it claims no .xml names.
DESTDIR="$scratch/local" cmake --install "$build" --prefix /usr/local >/dev/null
local_mime="$scratch/local/usr/local/share/mime"
[ -s "$local_mime/packages/ramiqo.xml" ] || fail "no file type installed under /usr/local"
[ ! -e "$local_mime/packages/ramiqo-cuf-xml-names.xml" ] || fail "*.xml names claimed in a separate database"
update-mime-database "$local_mime" >/dev/null
local_gio_type() {
  XDG_DATA_HOME="$scratch/empty" XDG_DATA_DIRS="$scratch/local/usr/local/share:/usr/share" \
    gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'
}
local_qt_type() {
  XDG_DATA_HOME="$scratch/empty" XDG_DATA_DIRS="$scratch/local/usr/local/share:/usr/share" "$mime_type_probe" "$1"
}
check_file_types "gio, separate database" others local_gio_type
check_file_types "Qt, separate database" others local_qt_type
[ "$(local_gio_type "$scratch/files/Begroting van de aannemer.bestand")" = application/x-cuf+xml ] ||
  fail "gio, separate database: a CUF file with an unusual name is not known by its content"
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
step "the package on a fresh Debian system"
# apt resolves the dependencies from the archive's package lists as if nothing were
# installed yet, so every name the package depends on must be there to be had.
compgen -G "/var/lib/apt/lists/*_Packages*" >/dev/null || fail "no package lists: run apt-get update first"
: >"$scratch/empty-status"
apt-get -o Dir::State::status="$scratch/empty-status" -o Debug::NoLocking=1 \
  install --simulate --no-install-recommends "$deb" >"$scratch/apt.log" 2>&1 ||
  { cat "$scratch/apt.log"; fail "apt cannot install the package on a fresh system"; }
grep -q '^Inst ramiqo ' "$scratch/apt.log" || { cat "$scratch/apt.log"; fail "apt would not install ramiqo"; }
# dpkg installs it into an empty root and purges it again without leaving anything behind.
fresh="$scratch/fresh"
mkdir -p "$fresh/var/lib/dpkg/info" "$fresh/var/lib/dpkg/updates" "$fresh/var/lib/dpkg/triggers"
: >"$fresh/var/lib/dpkg/status"
fresh_dpkg() { dpkg --root="$fresh" --force-not-root --force-depends --force-script-chrootless "$@"; }
fresh_dpkg --install "$deb" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg --install"; }
for f in "${expected_files[@]}"; do
  [ -s "$fresh/usr/$f" ] || fail "dpkg did not install usr/$f"
done
fresh_dpkg --purge ramiqo >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg --purge"; }
leftover="$(find "$fresh" -mindepth 1 -not -path "$fresh/var" -not -path "$fresh/var/*")"
[ -z "$leftover" ] || fail "left behind after purging: $leftover"
echo "ok"
