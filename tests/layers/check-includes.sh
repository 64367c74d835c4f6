#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own. The layers, lowest
# first; a layer may include its own headers and those of the layers below it.
#   check-includes.sh [ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
layers=(platform foundation records core rest services components pages)
# The local service is a test peer: it may use the lowest layers, never the product's logic.
declare -A extra_allowed=([fakeservice]="platform foundation records fakeservice")

rank() {
  local i
  for i in "${!layers[@]}"; do
    [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}

allowed() { # allowed FROM TO
  local from=$1 to=$2
  if [ -n "${extra_allowed[$from]:-}" ]; then
    [[ " ${extra_allowed[$from]} " == *" $to "* ]]
    return
  fi
  local rf rt
  rf=$(rank "$from")
  rt=$(rank "$to")
  # Only the product's layers and the local service are checked; a folder that is not a
  # layer (fakeservice included) is never included from a layer.
  [ "$rf" -lt 0 ] && return 0
  [ "$rt" -ge 0 ] && [ "$rt" -le "$rf" ]
}

status=0
for from in "${layers[@]}" fakeservice; do
  [ -d "$root/$from" ] || continue
  while IFS=: read -r file line text; do
    to=$(sed -E 's/.*#include[[:space:]]*"([A-Za-z_]+)\/.*/\1/' <<<"$text")
    [ "$to" = "$text" ] && continue
    # Includes of folders that are no part of the tree (Qt's own "private/..." and the like).
    [ -d "$root/$to" ] || continue
    if ! allowed "$from" "$to"; then
      echo "${file#"$root"/}:$line: the $from layer includes \"$to/...\", a layer it may not use"
      status=1
    fi
  done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[A-Za-z_]+/' "$root/$from" || true)
done
[ "$status" -eq 0 ] && echo "every include follows the layers"
exit "$status"
