#!/usr/bin/env bash
# The include check must refuse an upward include and accept a downward one.
set -euo pipefail
check="$(dirname "$0")/check-includes.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{platform,foundation,records,core,rest,services,components,pages,fakeservice}
echo '#include "platform/A.h"' >"$tree/rest/Down.cpp"
echo '#include "records/B.h"' >"$tree/core/Down.h"
"$check" "$tree" >/dev/null || { echo "downward includes were refused"; exit 1; }

for upward in 'records/Up.h:rest' 'core/Up.cpp:pages' 'foundation/Up.h:records' 'rest/Up.h:fakeservice' \
              'fakeservice/Up.cpp:services'; do
  file=${upward%%:*}
  target=${upward##*:}
  printf '#include <QString>\n  #include "%s/Thing.h"\n' "$target" >"$tree/$file"
  if out=$("$check" "$tree"); then
    echo "an include of $target/ from $file was accepted"
    exit 1
  fi
  grep -q "^$file:2:" <<<"$out" || { echo "the refusal does not name $file:2: $out"; exit 1; }
  rm "$tree/$file"
done
echo "upward includes are refused, downward ones accepted"
