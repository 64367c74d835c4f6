#!/usr/bin/env bash
# Runs a command inside a D-Bus session of its own with an unlocked gnome-keyring, the
# Secret Service that QtKeychain talks to. The keyring lives in XDG_DATA_HOME and the bus
# and daemon sockets in XDG_RUNTIME_DIR (both scratch folders when run through run-one.sh);
# the daemon ends with the session.
set -euo pipefail
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ -z "${XDG_DATA_HOME:-}" ]; then
  echo "keyring-session.sh: run it through run-one.sh (XDG_RUNTIME_DIR and XDG_DATA_HOME unset)" >&2
  exit 2
fi
chmod 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- bash -c '
  set -euo pipefail
  eval "$(printf x | gnome-keyring-daemon --unlock --components=secrets)"
  export GNOME_KEYRING_CONTROL
  export PEMBERLUX_KEYRING_SESSION=1
  exec "$@"' keyring-session "$@"
