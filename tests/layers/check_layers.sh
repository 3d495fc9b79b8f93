#!/usr/bin/env bash
# check_layers.sh SOURCE_ROOT
# Keeps the estimate viewer's folders layered and its build whole:
#  - a folder includes headers only of its own layer or of the layers below it
#    (cuf <- trees <- analysis <- documents <- export <- shell, cli);
#  - every .cpp file is named in the CMakeLists.txt of its folder, so a file that
#    is added but not listed cannot silently stay out of the build;
#  - no CMake file picks its sources by pattern or leaves a part out when a file
#    or target happens to be missing.
# Prints every offence and exits 1 when there is one.
set -uo pipefail
root=${1:?usage: check_layers.sh SOURCE_ROOT}
cd "$root" || exit 2

declare -A rank=([cuf]=1 [trees]=2 [analysis]=3 [documents]=4 [export]=5 [shell]=6 [cli]=6)
offences=0
offence() { echo "$*" >&2; offences=$((offences + 1)); }

# The folder a bare include ("working_files.h") reaches through an include
# directory: the layered folder that holds a header of that name, if exactly one.
declare -A bare_owner=()
for folder in "${!rank[@]}"; do
  for header in estimate_viewer/"$folder"/*.h; do
    [ -e "$header" ] || continue
    name=${header##*/}
    if [ -n "${bare_owner[$name]:-}" ]; then bare_owner[$name]=ambiguous; else bare_owner[$name]=$folder; fi
  done
done

for folder in "${!rank[@]}"; do
  [ -e "estimate_viewer/$folder/CMakeLists.txt" ] ||
    offence "estimate_viewer/$folder: no CMakeLists.txt of its own, so it is no library"
  for source in estimate_viewer/"$folder"/*.h estimate_viewer/"$folder"/*.cpp; do
    [ -e "$source" ] || continue
    while IFS=: read -r line target; do
      case $target in
        estimate_viewer/*/*) used=${target#estimate_viewer/}; used=${used%%/*} ;;
        */*) continue ;;
        *) [ -e "estimate_viewer/$folder/$target" ] && continue
           used=${bare_owner[$target]:-} ;;
      esac
      [ -n "$used" ] && [ -n "${rank[$used]:-}" ] || continue
      if [ "${rank[$used]}" -gt "${rank[$folder]}" ]; then
        offence "$source:$line: $folder/ includes $target of the higher layer $used/"
      fi
    done < <(sed -E 's@^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]+)[">].*@\1@; t; s@.*@@' "$source" |
             awk 'NF { print NR ":" $0 }')
  done
done

# Every folder with its own CMakeLists.txt names each of its .cpp files (those in
# subfolders without a CMakeLists.txt of their own included).
mapfile -t cmake_folders < <(find common estimate_viewer classification_viewer tools bench fuzz tests packaging \
                               -name CMakeLists.txt -printf '%h\n' 2>/dev/null | sort)
for dir in "${cmake_folders[@]}"; do
  while IFS= read -r source; do
    owner=${source%/*}
    while [ "$owner" != "$dir" ] && [ ! -e "$owner/CMakeLists.txt" ]; do owner=${owner%/*}; done
    [ "$owner" = "$dir" ] || continue
    relative=${source#"$dir"/}
    if ! grep -qE "(^|[[:space:]/(])${relative//./\\.}([[:space:])]|$)" "$dir/CMakeLists.txt"; then
      offence "$source: not named in $dir/CMakeLists.txt, so it is not built"
    fi
  done < <(find "$dir" -name '*.cpp' | sort)
done

# Sources picked by pattern, or parts of the build that vanish without a word.
while IFS=: read -r file line text; do
  text=${text#"${text%%[![:space:]]*}"}
  [[ $text == '#'* ]] && continue
  offence "$file:$line: $text"
done < <(find . -path ./third_party -prune -o -path './build*' -prune -o \
              \( -name CMakeLists.txt -o -name '*.cmake' \) -print | sort |
         xargs -r grep -nHE 'file[[:space:]]*\([[:space:]]*GLOB|if[[:space:]]*\([[:space:]]*(NOT[[:space:]]+)?(EXISTS|TARGET)[[:space:]]|[[:space:]]OPTIONAL([[:space:])]|$)')

if [ "$offences" -gt 0 ]; then
  echo "layers check: $offences offence(s)" >&2
  exit 1
fi
echo "layers check: the folders depend one way and every source is built"
