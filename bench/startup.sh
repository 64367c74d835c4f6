#!/usr/bin/env bash
# Start-up time: from the start of the process to the first rendered frame of the sign-in
# page (no cached sign-in, the local service running), beside a minimal Qt Quick window on
# the same machine. Each program runs RUNS times (default 10) in a fresh user profile under
# Xvfb; the medians and their ratio are printed.
#
#     bench/startup.sh [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PEMBERLUX_BUILD_DIR:-$root/build}
runs=${1:-10}

if [ -z "${PEMBERLUX_STARTUP_UNDER_XVFB:-}" ]; then
  export PEMBERLUX_STARTUP_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

for program in "$build/bin/pemberlux" "$build/bench/minimal-quick-window" "$build/fakeservice/pemberlux-demo-service"; do
  if [ ! -x "$program" ]; then echo "Build first: $program is missing." >&2; exit 1; fi
done

state=$(mktemp -d "${TMPDIR:-/tmp}/pemberlux-startup.XXXXXX")
config="$state/endpoints.json"
"$build/fakeservice/pemberlux-demo-service" --write-config "$config" > "$state/service.log" 2>&1 &
service=$!
trap 'kill $service 2>/dev/null || true; rm -rf "$state"' EXIT
for _ in $(seq 100); do [ -s "$config" ] && break; sleep 0.1; done
if [ ! -s "$config" ]; then echo "The local service did not start." >&2; exit 1; fi
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi

# One timed start: prints the milliseconds from before the exec to the reported frame.
time_once() {
  local profile
  profile=$(mktemp -d "$state/profile.XXXXXX")
  mkdir -p "$profile"/{runtime,cache,config,data,state}
  chmod 700 "$profile/runtime"
  local start output frame
  start=$(date +%s%N)
  output=$(env XDG_RUNTIME_DIR="$profile/runtime" XDG_CACHE_HOME="$profile/cache" \
    XDG_CONFIG_HOME="$profile/config" XDG_DATA_HOME="$profile/data" XDG_STATE_HOME="$profile/state" \
    PEMBERLUX_CONFIG="$config" PEMBERLUX_STARTUP_PROBE=1 timeout 60 "$@" 2>/dev/null | grep '^first-frame' || true)
  if [ -z "$output" ]; then echo "no frame reported by $1" >&2; return 1; fi
  frame=$(echo "$output" | awk '{print $2}')
  echo "$output" | awk '{print $3}' > "$state/page"
  echo $(( (frame - start) / 1000 ))
}

median() { sort -n | awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2] + a[NR/2+1]) / 2}'; }

# One warm-up start of each fills the file cache, so every timed run starts alike.
time_once "$build/bench/minimal-quick-window" > /dev/null
time_once "$build/bin/pemberlux" > /dev/null

app_times=()
minimal_times=()
for _ in $(seq "$runs"); do
  minimal_times+=("$(time_once "$build/bench/minimal-quick-window")")
  app_times+=("$(time_once "$build/bin/pemberlux")")
  if [ "$(cat "$state/page")" != "LoginPage" ]; then
    echo "Pemberlux showed $(cat "$state/page"), not the sign-in page." >&2
    exit 1
  fi
done

app=$(printf '%s\n' "${app_times[@]}" | median)
minimal=$(printf '%s\n' "${minimal_times[@]}" | median)
echo "runs:                          $runs"
echo "minimal Qt Quick window (us):  ${minimal_times[*]}"
echo "Pemberlux sign-in page (us):   ${app_times[*]}"
awk -v a="$app" -v m="$minimal" 'BEGIN {
  printf "median minimal window:         %.1f ms\n", m / 1000
  printf "median Pemberlux sign-in page: %.1f ms\n", a / 1000
  printf "ratio:                         %.2f\n", a / m
}'
