#!/usr/bin/env bash
# check_layers_test.sh CHECK_SCRIPT
# Runs the layers check on a small, clean scratch tree changed in one way per case, and
# expects it to pass or to fail naming the file at fault.
set -uo pipefail
check=${1:?usage: check_layers_test.sh CHECK_SCRIPT}
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# A clean tree: every layer a library of one source and one header; the shell also has
# the window's header, reachable by its bare name as the shell's include folder makes it.
make_tree() {
  local tree=$1 folder
  mkdir -p "$tree"
  echo 'project(scratch)' >"$tree/CMakeLists.txt"
  for folder in cuf trees analysis documents export shell cli; do
    mkdir -p "$tree/estimate_viewer/$folder"
    echo "add_library($folder STATIC a.cpp b.h)" >"$tree/estimate_viewer/$folder/CMakeLists.txt"
    echo '#include "b.h"' >"$tree/estimate_viewer/$folder/a.cpp"
    echo '#pragma once' >"$tree/estimate_viewer/$folder/b.h"
  done
  echo '#pragma once' >"$tree/estimate_viewer/shell/main_window.h"
  mkdir -p "$tree/tools/pdf"
  echo 'add_executable(renderer pdf/main.cpp)' >"$tree/tools/CMakeLists.txt"
  echo 'int main() {}' >"$tree/tools/pdf/main.cpp"
}

# name | expected (pass/fail) | file in the tree | line appended to it ("-" removes the file)
cases=(
  'cuf includes a tree header|fail|estimate_viewer/cuf/a.cpp|#include "estimate_viewer/trees/b.h"'
  'trees include a cuf header|pass|estimate_viewer/trees/a.cpp|#include "estimate_viewer/cuf/b.h"'
  'analysis includes a document header|fail|estimate_viewer/analysis/b.h|#include "estimate_viewer/documents/b.h"'
  'documents include an analysis header|pass|estimate_viewer/documents/a.cpp|#include "estimate_viewer/analysis/b.h"'
  'export includes a shell header|fail|estimate_viewer/export/a.cpp|#include "estimate_viewer/shell/b.h"'
  'shell includes export and cuf headers|pass|estimate_viewer/shell/a.cpp|#include "estimate_viewer/export/b.h"'
  'angle brackets are includes too|fail|estimate_viewer/cuf/b.h|#include <estimate_viewer/export/b.h>'
  'spaces inside the directive|fail|estimate_viewer/trees/a.cpp|  #  include "estimate_viewer/documents/b.h"'
  'a higher header by its bare name|fail|estimate_viewer/documents/a.cpp|#include "main_window.h"'
  'cli uses a shell header by its bare name|pass|estimate_viewer/cli/a.cpp|#include "main_window.h"'
  'an include in a comment|pass|estimate_viewer/cuf/a.cpp|// #include "estimate_viewer/trees/b.h"'
  'an include outside the layers|pass|estimate_viewer/cuf/a.cpp|#include "common/paths.h"'
  'a source its CMakeLists does not name|fail|estimate_viewer/export/extra.cpp|int extra;'
  'a source in a subfolder not named|fail|tools/pdf/extra.cpp|int extra;'
  'a layer without a CMakeLists|fail|estimate_viewer/trees/CMakeLists.txt|-'
  'sources picked by pattern|fail|estimate_viewer/export/CMakeLists.txt|file(GLOB more *.cpp)'
  'a folder built only if present|fail|CMakeLists.txt|  if(EXISTS ${dir}/CMakeLists.txt)'
  'a link made only if the target exists|fail|estimate_viewer/cli/CMakeLists.txt|if(TARGET estimate_export)'
  'an include that may be missing|fail|tools/CMakeLists.txt|include(extra.cmake OPTIONAL)'
  'the patterns named in a comment|pass|CMakeLists.txt|# no file(GLOB), if(EXISTS ) or OPTIONAL here'
)

failures=0
make_tree "$scratch/clean"
if ! bash "$check" "$scratch/clean" >"$scratch/out" 2>&1; then
  echo "FAIL: the clean tree is refused:"; cat "$scratch/out"; failures=1
fi
for entry in "${cases[@]}"; do
  IFS='|' read -r name expected file text <<<"$entry"
  tree="$scratch/case"
  rm -rf "$tree"
  make_tree "$tree"
  if [ "$text" = - ]; then rm "$tree/$file"; else printf '%s\n' "$text" >>"$tree/$file"; fi
  bash "$check" "$tree" >"$scratch/out" 2>&1
  status=$?
  if [ "$expected" = pass ] && [ "$status" -ne 0 ]; then
    echo "FAIL: $name: refused"; sed 's/^/    /' "$scratch/out"; failures=$((failures + 1))
  elif [ "$expected" = fail ] && [ "$status" -ne 1 ]; then
    echo "FAIL: $name: not found (exit $status)"; failures=$((failures + 1))
  elif [ "$expected" = fail ] && ! grep -qF "${file%/CMakeLists.txt}" "$scratch/out"; then
    echo "FAIL: $name: the report does not name $file"; sed 's/^/    /' "$scratch/out"; failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
done
[ "$failures" -eq 0 ]
